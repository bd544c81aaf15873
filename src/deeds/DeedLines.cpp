#include "deeds/DeedLines.h"

#include "db/Recordset.h"
#include "statements/KeyValues.h"

namespace tarvi::deeds {

int CountDeedLines(db::Database& db, const DeedKey& deed) {
    db::Recordset rs(db, "PERDETA", "IPERDETA1");
    if (!rs.isOpen())
        return -1;
    const auto key = statements::DeedValues(statements::Trimmed(deed));
    int count = 0;
    if (rs.seek("=", key))
        for (; !rs.eof() && rs.keyMatches(key); rs.moveNext())
            if (rs.integer("PDetNro") > 0)
                ++count;
    rs.releaseReadLock();
    return count;
}

}  // namespace tarvi::deeds
