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

StoredLines ReadStoredLines(db::Database& db, const DeedKey& deed) {
    StoredLines out;
    db::Recordset rs(db, "PERDETA", "IPERDETA1");
    if (!rs.isOpen())
        return out;
    const auto key = statements::DeedValues(statements::Trimmed(deed));
    if (rs.seek("=", key))
        for (; !rs.eof() && rs.keyMatches(key); rs.moveNext()) {
            if (rs.integer("PDetNro") > 0)
                ++out.numbered;
            out.totals.add(rs.text("PDetPercibe"), rs.money("PDetImpSel"), rs.money("PDetBImp"));
        }
    // A walk that stopped on an error is not the end of the deed's lines.
    out.ok = !rs.readFailed();
    rs.releaseReadLock();
    return out;
}

}  // namespace tarvi::deeds
