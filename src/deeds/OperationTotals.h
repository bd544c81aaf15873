// The totals of a deed's operation lines: the count, the perceived total (PDetImpSel of the
// lines that perceive, "S", to four decimals) and whether a taxpayer is required (a line with
// a taxable base above 0). The operations grid and the header refresh add the same way.
#pragma once

#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"
#include "db/DeedRecords.h"

#include <string>

namespace tarvi::deeds {

struct OperationTotals {
    int Xcant = 0;
    Money Xtotal;
    int SujetoRequired = 0;

    void add(const std::string& percibe, Money impSel, Money baseImp);
    void add(const db::PerdetaRecord& line) { add(line.pDetPercibe, line.pDetImpSel, line.pDetBImp); }
};

// The totals over every stored line of the deed (any PDetNro, annulled ones included), read
// through the deed's line index. `ok` false when the file could not be read.
OperationTotals TotalsOfDeed(Context& ctx, const DeedKey& deed, bool* ok = nullptr);

}  // namespace tarvi::deeds
