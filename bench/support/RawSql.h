// The raw side of the comparisons: hand-written statements prepared once on the benchmark's
// connection and stepped with SQLite's own calls, every column of every row read as the
// program reads it (numbers as numbers, texts as their bytes).
#pragma once

#include "db/RecordMap.h"

#include <sqlcipher/sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tarvi::bench {

class Prepared {
public:
    Prepared(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + sql);
    }
    ~Prepared() { sqlite3_finalize(stmt_); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    Prepared& bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Prepared& bind(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Steps to the end reading every column; the rows read. `sum` gathers what was read so
    // nothing is optimised away. The statement is reset afterwards (its bindings kept).
    long long readAll(std::int64_t& sum) {
        long long rows = 0;
        while (step()) {
            ++rows;
            sum += readRow();
        }
        sqlite3_reset(stmt_);
        return rows;
    }
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return rc == SQLITE_ROW;
    }
    // Every column of the current row.
    std::int64_t readRow() const {
        std::int64_t sum = 0;
        for (int c = 0, n = sqlite3_column_count(stmt_); c < n; ++c)
            switch (sqlite3_column_type(stmt_, c)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(stmt_, c); break;
            case SQLITE_FLOAT: sum += static_cast<std::int64_t>(sqlite3_column_double(stmt_, c)); break;
            case SQLITE_NULL: break;
            default: {
                const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, c));
                const std::string text(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c)));
                sum += static_cast<std::int64_t>(text.size());
            }
            }
        return sum;
    }
    void reset() { sqlite3_reset(stmt_); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The map's fields, comma-separated, for a raw SELECT of every field the program reads.
template <class R>
std::string FieldList(const db::RecordMap<R>& map) {
    std::string fields;
    for (const auto& f : map.fields())
        fields += (fields.empty() ? "" : ", ") + std::string(f.name);
    return fields;
}

inline void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + sql);
}

}  // namespace tarvi::bench
