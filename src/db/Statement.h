// Small helpers over prepared statements shared by the connection and the recordsets.
#pragma once

#include "db/Value.h"

#include <sqlcipher/sqlite3.h>

namespace tarvi::db {

// `kept`: the value outlives the statement's use of it (until its reset), so the engine reads
// the text where it is instead of copying it (the cipher's allocator clears every block it
// frees, which makes copies dear).
inline int BindValue(sqlite3_stmt* stmt, int index, const Value& v, bool kept = false) {
    switch (v.index()) {
    case 1: return sqlite3_bind_int64(stmt, index, std::get<std::int64_t>(v));
    case 2: return sqlite3_bind_double(stmt, index, std::get<double>(v));
    case 3: {
        const auto& s = std::get<std::string>(v);
        return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()),
                                 kept ? SQLITE_STATIC : SQLITE_TRANSIENT);
    }
    default: return sqlite3_bind_null(stmt, index);
    }
}

inline Value ColumnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return Value{static_cast<std::int64_t>(sqlite3_column_int64(stmt, column))};
    case SQLITE_FLOAT: return Value{sqlite3_column_double(stmt, column)};
    case SQLITE_NULL: return Value{};
    default: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return Value{std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))};
    }
    }
}

// Resets a statement (and clears its bindings) when the scope ends, so a cached statement
// never keeps a read lock or a stale value.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

}  // namespace tarvi::db
