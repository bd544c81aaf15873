// One-row writes, each under its own transaction, reporting what happened (Done only once
// the commit succeeded).
#pragma once

#include "db/Context.h"
#include "db/Recordset.h"
#include "db/Outcome.h"

#include <functional>
#include <vector>

namespace tarvi::db {

using RowFiller = std::function<void(Recordset&)>;

// Adds a row whose fields `fill` sets; Duplicate when the key is taken.
RecordOutcome InsertRow(Context& ctx, const char* table, const char* index, const RowFiller& fill);
// Finds the row by its full key, locks it, lets `fill` change it and writes it.
RecordOutcome UpdateRow(Context& ctx, const char* table, const char* index, const std::vector<Value>& key,
                        const RowFiller& fill);
// Finds the row by its full key and deletes it.
RecordOutcome DeleteRow(Context& ctx, const char* table, const char* index, const std::vector<Value>& key);

}  // namespace tarvi::db
