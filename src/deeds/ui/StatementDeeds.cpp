#include "deeds/ui/StatementDeeds.h"

#include "common/Format.h"
#include "db/Recordset.h"

#include <algorithm>
#include <tuple>

namespace tarvi::deeds {

std::vector<db::PercabeRecord> StatementDeeds(db::Database& db, const StatementKey& statement) {
    std::vector<db::PercabeRecord> deeds;
    db::Recordset rs(db, "PERCABE", "IPERCABE1");
    const std::vector<db::Value> key{db::Value{statement.agent}, db::Value{std::int64_t{statement.year}},
                                     db::Value{std::int64_t{statement.month}},
                                     db::Value{std::int64_t{statement.sequence}}};
    if (!rs.isOpen() || !rs.seek("=", key))
        return deeds;
    for (; !rs.eof() && rs.keyMatches(key); rs.moveNext())
        deeds.push_back(db::PercabeMap().read(rs));
    std::stable_sort(deeds.begin(), deeds.end(), [](const db::PercabeRecord& a, const db::PercabeRecord& b) {
        return std::forward_as_tuple(TrimRight(a.pCabEsPro), a.pCabEsNro, a.pCabEsAno, a.pCabEsBis, a.pCabEsSec) <
               std::forward_as_tuple(TrimRight(b.pCabEsPro), b.pCabEsNro, b.pCabEsAno, b.pCabEsBis, b.pCabEsSec);
    });
    return deeds;
}

}  // namespace tarvi::deeds
