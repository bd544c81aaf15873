// The stored DECLARA row of a statement, read by the forms that must see what another
// workstation may have changed since their list was loaded.
#pragma once

#include "common/Keys.h"
#include "db/Database.h"
#include "db/StatementRecords.h"

#include <string>
#include <vector>

namespace tarvi::statements {

// The statement key as IDECLARA seeks it.
std::vector<db::Value> StatementKeyValues(const StatementKey& key);
// false when no statement has the key or the file could not be read (the record is left as it
// was); `readError`, when given, then tells why the read failed and stays empty for a statement
// that is not stored.
bool ReadStoredStatement(db::Database& db, const StatementKey& key, db::DeclaraRecord& out,
                         std::string* readError = nullptr);

}  // namespace tarvi::statements
