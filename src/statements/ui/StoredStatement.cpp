#include "statements/ui/StoredStatement.h"

#include "db/Recordset.h"

namespace tarvi::statements {

std::vector<db::Value> StatementKeyValues(const StatementKey& key) {
    return {db::Value{key.agent}, db::Value{std::int64_t{key.year}}, db::Value{std::int64_t{key.month}},
            db::Value{std::int64_t{key.sequence}}};
}

bool ReadStoredStatement(db::Database& db, const StatementKey& key, db::DeclaraRecord& out) {
    db::Recordset rs(db, "DECLARA", "IDECLARA");
    if (!rs.isOpen() || !rs.seek("=", StatementKeyValues(key)))
        return false;
    out = db::DeclaraMap().read(rs);
    return true;
}

}  // namespace tarvi::statements
