/*
 * Reads one statement's deed rows: it seeks the agent, year, month and sequence prefix, copies
 * each matching row (all fields or only `fields`), then returns them sorted by deed key.
 */
#include "db/StatementDeeds.h"

#include "db/DeedKeyFields.h"


namespace tarvi::db {

std::vector<PercabeRecord> ReadStatementDeeds(Recordset& percabe, const StatementKey& key,
                                              const FieldSubset* fields) {
    std::vector<PercabeRecord> walked;
    const std::vector<Value> prefix = {Value{key.agent}, Value{std::int64_t{key.year}},
                                       Value{std::int64_t{key.month}}, Value{std::int64_t{key.sequence}}};
    // The walk ends at the first row whose key leaves the prefix, or when moving on fails.
    for (bool more = percabe.seek("=", prefix); more && percabe.keyMatches(prefix); more = percabe.moveNext()) {
        PercabeRecord& deed = walked.emplace_back();
        if (fields)
            PercabeMap().readInto(percabe, deed, *fields);
        else
            PercabeMap().readInto(percabe, deed);
    }
    return SortedByDeedKey(walked);
}

}  // namespace tarvi::db
