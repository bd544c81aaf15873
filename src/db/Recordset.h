// Table recordsets on a named index, in the manner the procedures and forms use them:
// seek a key or key prefix, walk while the key matches, add, edit, update, delete.
#pragma once

#include "common/Date.h"
#include "common/Money.h"
#include "db/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvi::db {

class Recordset {
public:
    enum class Mode { ReadOnly, ReadWrite };
    enum class LockWait { FailNow, Wait };

    // Opens `table` ordered by `index` (the table's key index "I"+table when empty).
    // isOpen() is false when the table or index does not exist.
    Recordset(Database& db, const std::string& table, const std::string& index = {},
              Mode mode = Mode::ReadOnly);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool isOpen() const { return info_ != nullptr && indexInfo_ != nullptr; }
    const TableInfo& info() const { return *info_; }
    const IndexInfo& indexInfo() const { return *indexInfo_; }

    // Positions on the first row whose key equals (op "=") or is at least (op ">=") the values
    // given in the index's field order; fewer values than fields make a prefix seek.
    // Returns false (noMatch) when there is no such row. With "=", the walk that follows ends
    // at the first row whose leading key fields differ (see keyMatches).
    bool seek(const std::string& op, const std::vector<Value>& keyValues);
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool eof() const { return !hasRow_; }
    bool noMatch() const { return !hasRow_; }
    // True while the current row's leading key fields equal the values (texts without
    // trailing blanks); the usual condition of a walk.
    bool keyMatches(const std::vector<Value>& keyValues) const;
    // Number of rows in the table.
    long long recordCount();

    // Reads of the current row (or of the edit buffer while adding or editing).
    // Null or a missing row reads as 0, empty text, EmptyDate.
    std::string text(const std::string& field) const;
    std::int64_t integer(const std::string& field) const;
    Money money(const std::string& field) const;
    double real(const std::string& field) const;
    Date date(const std::string& field) const;
    Value value(const std::string& field) const;
    bool isNull(const std::string& field) const;

    // Starts a new row; every field starts at its type's empty value (0, "", EmptyDate).
    WriteResult addNew();
    // Puts the current row into edit mode: takes the write lock of the file.
    // FailNow reports Locked at once when another connection holds it;
    // Wait waits up to the connection's busy timeout.
    WriteResult edit(LockWait wait = LockWait::Wait);
    void set(const std::string& field, const Value& value);
    void setText(const std::string& field, const std::string& v) { set(field, Value{v}); }
    void setInt(const std::string& field, std::int64_t v) { set(field, Value{v}); }
    void setMoney(const std::string& field, Money v);
    void setDate(const std::string& field, Date v);
    void setReal(const std::string& field, double v) { set(field, Value{v}); }
    // Writes the row being added or edited. Duplicate for a key already taken.
    // After an insert the new row is current.
    WriteResult update();
    void cancelUpdate();
    bool editing() const { return editMode_ != EditMode::None; }
    // Deletes the current row; the position stays just before the next row (moveNext reaches it).
    WriteResult remove();

    // The error text of the last failed operation.
    const std::string& lastError() const { return lastError_; }

private:
    enum class EditMode { None, Adding, Editing };
    bool runQuery(const std::string& where, const std::vector<Value>& params, bool descending);
    bool step();
    void loadRow();
    bool reposition();
    int col(const std::string& field) const;
    Value convertForColumn(int c, const Value& v) const;

    Database& db_;
    const TableInfo* info_ = nullptr;
    const IndexInfo* indexInfo_ = nullptr;
    Mode mode_;
    sqlite3_stmt* stmt_ = nullptr;
    bool backwards_ = false;
    bool hasRow_ = false;
    bool positionedAfterDelete_ = false;
    std::uint64_t generation_ = 0;
    std::int64_t rowid_ = 0;
    std::vector<Value> row_;
    std::vector<Value> buffer_;
    std::vector<bool> dirty_;
    EditMode editMode_ = EditMode::None;
    bool ownsLock_ = false;
    std::string lastError_;
    std::string selectList_, orderAsc_, orderDesc_, keyTuple_;
};

// Edits the current record for a procedure: on a busy file waits (letting events run) and
// retries, for at most `maxSeconds`; Locked when the bound is reached. `retried` tells whether
// a retry happened.
WriteResult LockForEdit(Recordset& rs, bool* retried = nullptr, int maxSeconds = 30);

}  // namespace tarvi::db
