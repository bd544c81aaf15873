#include "statements/ui/StoredStatement.h"

#include "db/ReadFault.h"
#include "db/Recordset.h"

namespace tarvi::statements {

// The order is agent, year, month, sequence, with the three numbers widened to 64-bit values,
// which is how IDECLARA is sought here and in the form.
std::vector<db::Value> StatementKeyValues(const StatementKey& key) {
    return {db::Value{key.agent}, db::Value{std::int64_t{key.year}}, db::Value{std::int64_t{key.month}},
            db::Value{std::int64_t{key.sequence}}};
}

bool ReadStoredStatement(db::Database& db, const StatementKey& key, db::DeclaraRecord& out, std::string* readError) {
    db::Recordset rs(db, "DECLARA", "IDECLARA");
    const bool found = rs.seek("=", StatementKeyValues(key));
    // readError is written on every call and cleared when nothing failed, so a message left from
    // an earlier call never survives into this one.
    if (readError)
        *readError = db::ReadFailedOn(rs) ? db::FirstReadFault({&rs}) : std::string();
    if (!found)
        return false;
    out = db::DeclaraMap().read(rs);
    return true;
}

}  // namespace tarvi::statements
