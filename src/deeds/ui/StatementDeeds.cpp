/*
 * Lists the deed headers filed under one statement, walked through IPERCABE1 and returned sorted
 * by deed key.
 */
#include "deeds/ui/StatementDeeds.h"

#include "db/DeedKeyFields.h"
#include "db/Recordset.h"

namespace tarvi::deeds {

std::vector<db::PercabeRecord> StatementDeeds(db::Database& db, const StatementKey& statement) {
    std::vector<db::PercabeRecord> deeds;
    db::Recordset rs(db, "PERCABE", "IPERCABE1");
    // The index's leading fields: agent, then the statement's year, month and sequence, as int64
    // values.
    const std::vector<db::Value> key{db::Value{statement.agent}, db::Value{std::int64_t{statement.year}},
                                     db::Value{std::int64_t{statement.month}},
                                     db::Value{std::int64_t{statement.sequence}}};
    // An unopened file and no matching row both give an empty list.
    if (!rs.isOpen() || !rs.seek("=", key))
        return deeds;
    // Stops at the first row past this statement.
    for (; !rs.eof() && rs.keyMatches(key); rs.moveNext())
        deeds.push_back(db::PercabeMap().read(rs));
    // The walk's order comes from the statement index, so the list is re-sorted by deed key.
    db::SortByDeedKey(deeds);
    return deeds;
}

}  // namespace tarvi::deeds
