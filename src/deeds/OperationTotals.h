// The totals of a deed's operation lines: the count, the perceived total (PDetImpSel of the
// lines that perceive, "S", to four decimals) and whether a taxpayer is required (a line with
// a taxable base above 0). The operations grid and the header refresh add the same way.
#pragma once

#include "common/Keys.h"
#include "common/Money.h"
#include "db/Database.h"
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

struct StoredLines {
    bool ok = false;        // false when the file could not be read (the rest says nothing)
    int numbered = 0;       // lines with PDetNro above 0, as the header counts them
    OperationTotals totals; // over every stored line (any PDetNro, annulled ones included)
};
// The deed's lines as stored now, read through the deed's line index.
StoredLines ReadStoredLines(db::Database& db, const DeedKey& deed);

}  // namespace tarvi::deeds
