#include "deeds/OperationTotals.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "statements/KeyValues.h"

namespace tarvi::deeds {

void OperationTotals::add(const std::string& percibe, Money impSel, Money baseImp) {
    ++Xcant;
    if (TrimRight(percibe) == "S")
        Xtotal += impSel;  // four decimals, never cut to cents
    if (baseImp > Money{})
        SujetoRequired = 1;
}

OperationTotals TotalsOfDeed(Context& ctx, const DeedKey& deed, bool* ok) {
    OperationTotals totals;
    db::Recordset rs(ctx.db, "PERDETA", "IPERDETA1");
    if (ok)
        *ok = rs.isOpen();
    if (!rs.isOpen())
        return totals;
    const auto key = statements::DeedValues(statements::Trimmed(deed));
    if (rs.seek("=", key))
        for (; !rs.eof() && rs.keyMatches(key); rs.moveNext())
            totals.add(rs.text("PDetPercibe"), rs.money("PDetImpSel"), rs.money("PDetBImp"));
    rs.releaseReadLock();
    return totals;
}

}  // namespace tarvi::deeds
