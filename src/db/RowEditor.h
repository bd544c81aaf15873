// Editing one row of one table the way a person edits it on a form: the row is read and its
// values kept while the person types (no lock is held meanwhile). The save or delete then takes
// the file's write lock (waiting for another workstation's write up to the connection's busy
// timeout; Locked past it), finds the row again under the lock and writes only when its values
// are still those read (Changed when another workstation wrote them meanwhile, NotFound when it
// deleted the row).
// Every write is one transaction, rolled back when any step fails.
#pragma once

#include "db/Database.h"
#include "db/Value.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace tarvi::db {

class Recordset;

enum class [[nodiscard]] EditOutcome {
    Done,       // written
    NotFound,   // no row of the key is stored (deleted meanwhile, or never read)
    Duplicate,  // an insert met a key already stored; nothing written
    Locked,     // another workstation holds the file; nothing written
    Changed,    // another workstation changed the row since it was read; nothing written
    Failed,     // any other error of the data file; nothing written
};

struct [[nodiscard]] EditResult {
    EditOutcome outcome = EditOutcome::Done;
    std::string error;  // the engine's words when not Done
    bool done() const { return outcome == EditOutcome::Done; }
    // The engine's error number the error reactions speak of (0 when Done).
    int errorNumber() const;
};

// A value as the comparison of old and stored values sees it: texts without trailing blanks,
// whole numbers, ISO dates (a missing or bad date as the empty date), doubles.
Value ComparableValue(FieldType type, const Value& v);

// Whether the current row of `rs` still holds, in `fields`, the values `old` read earlier (as
// ComparableValue compares them): the check every save of a row read earlier makes under the lock.
bool StillAsRead(const Recordset& rs, std::span<const std::string> fields, std::span<const Value> old);

class RowEditor {
public:
    // `columns` are the fields edited, the first `keyCount` of them the key fields in the order
    // of `index` (the table's key index when empty).
    RowEditor(Database& db, std::string table, std::vector<std::string> columns, std::size_t keyCount,
              std::string index = {});

    std::size_t columnCount() const { return columns_.size(); }
    // The column's type (Text for a column the table does not have).
    FieldType type(std::size_t column) const { return types_[column]; }

    // Reads the row of `key` and keeps its values (in column order) as the old values.
    // NotFound keeps nothing; Failed when the file could not be read.
    EditResult read(const std::vector<Value>& key);
    // Keeps the values of a row read elsewhere (in column order, key first) as the old values.
    void remember(std::vector<Value> row);
    void forget() { old_.clear(); }
    bool hasRow() const { return !old_.empty(); }
    const std::vector<Value>& old() const { return old_; }

    // Adds a row of `row`'s values (waiting for the file up to the connection's busy timeout);
    // the row is kept on success.
    EditResult insert(const std::vector<Value>& row);
    // Writes the non-key values of `row` over the row kept; the new values are kept on success.
    EditResult update(const std::vector<Value>& row);
    // Deletes the row kept.
    EditResult remove();

private:
    enum class Write { Update, Remove };
    EditResult lockedWrite(Write what, const std::vector<Value>* row);
    bool stillAsRead(const Recordset& rs) const;
    void setValues(Recordset& rs, const std::vector<Value>& row, bool withKey) const;

    Database& db_;
    std::string table_;
    std::string index_;
    std::vector<std::string> columns_;
    std::vector<FieldType> types_;
    std::size_t keyCount_;
    std::vector<Value> old_;
};

}  // namespace tarvi::db
