// One-row writes of the registries, each under its own transaction, reporting what happened.
#pragma once

#include "db/Context.h"
#include "db/Recordset.h"
#include "registries/Outcome.h"

#include <functional>
#include <vector>

namespace tarvi::registries {

using RowFiller = std::function<void(db::Recordset&)>;

// Adds a row whose fields `fill` sets; Duplicate when the key is taken.
RecordOutcome InsertRow(Context& ctx, const char* table, const char* index, const RowFiller& fill);
// Finds the row by its full key, locks it, lets `fill` change it and writes it.
RecordOutcome UpdateRow(Context& ctx, const char* table, const char* index, const std::vector<db::Value>& key,
                        const RowFiller& fill);
// Finds the row by its full key and deletes it.
RecordOutcome DeleteRow(Context& ctx, const char* table, const char* index, const std::vector<db::Value>& key);

}  // namespace tarvi::registries
