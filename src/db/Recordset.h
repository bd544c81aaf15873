// Table recordsets on a named index, in the manner the procedures and forms use them:
// seek a key or key prefix, walk while the key matches, add, edit, update, delete.
// A walk sees the rows written meanwhile (through any recordset of the connection) in their
// index places: rows added ahead are reached, a deleted row is passed, and a row whose key a
// write changed is read once. A recordset must not outlive its Database.
#pragma once

#include "common/Date.h"
#include "common/Money.h"
#include "db/Database.h"
#include "db/SeekSql.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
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
    // A read-only recordset that reads only `fields` (and its index's): a report that uses a
    // few fields of wide rows leaves the others in the file. Reading another field is a fault
    // of the program, reported like an unknown name; it reads as empty.
    Recordset(Database& db, const std::string& table, const std::string& index,
              const std::vector<std::string_view>& fields);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool isOpen() const { return info_ != nullptr && indexInfo_ != nullptr; }
    Database& database() const { return db_; }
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
    // No current row (a deleted row is not the end: moveNext goes on from it).
    bool eof() const { return !hasRow_ && !afterDelete_; }
    // The last seek found no row.
    bool noMatch() const { return noMatch_; }
    // True while the current row's leading key fields equal the values (texts without
    // trailing blanks); the usual condition of a walk.
    bool keyMatches(const std::vector<Value>& keyValues) const;
    // Number of rows in the table.
    long long recordCount();

    // Reads of the current row (or of the edit buffer while adding or editing).
    // Null or a missing row reads as 0, empty text, EmptyDate.
    // Currency fields read by integer() give whole units (rounded); Double fields holding
    // money read by money() round to ten-thousandths.
    std::string text(std::string_view field) const;
    std::int64_t integer(std::string_view field) const;
    Money money(std::string_view field) const;
    double real(std::string_view field) const;
    Date date(std::string_view field) const;
    Value value(std::string_view field) const;  // as stored (Currency in ten-thousandths)
    bool isNull(std::string_view field) const;

    // Fields by their column in the table, for callers that looked their names up once (the
    // record maps, through columnsOf): the same reads and writes without the name lookup.
    // `column` must be a column of the table (0 .. info().columns.size() - 1).
    const std::vector<int>& columnsOf(std::uint64_t owner, const std::vector<std::string_view>& names) const;
    std::string textAt(int column) const;
    // The same into `out`, which keeps its room: a walk reading a text into one record after
    // another allocates only when a text is longer than any before it.
    void textInto(int column, std::string& out) const;
    std::int64_t integerAt(int column) const;
    Money moneyAt(int column) const;
    Date dateAt(int column) const;
    void setAt(int column, Value value);
    void setIntAt(int column, std::int64_t v);
    void setMoneyAt(int column, Money v);
    void setDateAt(int column, Date v) { setAt(column, Value{v.toIso()}); }

    // Starts a new row; every field starts at its type's empty value (0, "", EmptyDate).
    WriteResult addNew();
    // Puts the current row into edit mode: takes the write lock of the file (a transaction
    // that update(), cancelUpdate() or remove() ends; inside a Transaction the lock is already
    // held) and reads the row again. FailNow reports Locked at once when another connection
    // holds the lock; Wait waits up to the connection's busy timeout. NoCurrentRecord without
    // a current row or when the row was deleted meanwhile.
    WriteResult edit(LockWait wait = LockWait::Wait);
    // Values as stored (Currency in ten-thousandths); converted to the field's type.
    // Null sets the type's empty value.
    void set(std::string_view field, const Value& value);
    void setText(std::string_view field, const std::string& v) { set(field, Value{v}); }
    // Whole units: a Currency field gets v pesos.
    void setInt(std::string_view field, std::int64_t v);
    void setMoney(std::string_view field, Money v);
    void setDate(std::string_view field, Date v);
    void setReal(std::string_view field, double v);
    // Writes the row being added or edited (texts as given, never cut); outside a Transaction
    // the row is its own transaction. Duplicate for a key already taken, Locked for a busy file;
    // on any failure nothing is written and the edit ends. The written row is current (reads,
    // edit, remove act on it) while a walk goes on from where it stood.
    WriteResult update();
    // Drops the pending changes and gives up the lock edit() took.
    void cancelUpdate();
    bool editing() const { return editMode_ != EditMode::None; }
    // Deletes the current row (in the lock of a preceding edit, if any); the position stays just
    // before the next row (moveNext reaches it).
    WriteResult remove();
    // Deletes every row of the table with one statement (inside the caller's transaction when
    // there is one, else as its own); the recordset is left without a current row.
    WriteResult removeAll();

    // The error text of the last failed operation.
    const std::string& lastError() const { return lastError_; }
    // The last open, seek or move stopped because the file could not be read, not because the
    // rows ended: eof() and noMatch() then say nothing about the rows. Locked when another
    // workstation held the file past the busy wait, Failed for any other error.
    bool readFailed() const { return readFailure_ != WriteResult::Done; }
    WriteResult readFailure() const { return readFailure_; }
    // The first field name used since addNew()/edit() that the table does not have ("" when
    // none); update() then fails, naming it.
    const std::string& unknownField() const { return unknownField_; }

    // Keeps a copy of the current row and lets go of the pending statement (and with it the
    // read lock on the file, which keeps other workstations from committing); the next move
    // re-positions from the row's key. A walk that ends releases it by itself;
    // Database::releaseReadLocks() does this for every open recordset.
    void releaseReadLock();

private:
    friend class Database;
    enum class EditMode { None, Adding, Editing };
    void open(const std::string& table, const std::string& index, const std::vector<std::string_view>& fields);
    const TableInfo::ReadShape* shapeFor(const std::vector<std::string_view>& fields);
    struct Cell;
    // Runs a positioning query and stands on its first row (a backward one keeps a copy of
    // that row and lets go of the statement).
    bool runPositioning(const SeekSpec& spec, std::vector<Value> values);
    bool reposition(bool backward);
    bool stepForward();   // steps on, through the remaining index ranges
    bool startPart(int part);  // the plan's statement `part` with the key bound; false when it failed
    void materialize();
    void dropStatement();
    Cell cell(int c) const;
    Cell storedCell(int c) const;
    void markPosition();  // the walk goes on after the current row
    std::vector<Value> seekValues(const std::vector<Value>& keyValues) const;
    int col(std::string_view field) const;
    int lookUpField(std::string_view field) const;
    Value convertForColumn(int c, Value v) const;  // v unchanged when already in the column's form
    bool ownsTable(std::string_view table) const;
    WriteResult fail(WriteResult r, const std::string& why);
    void readFailedWith(int code, const std::string& why);
    WriteResult resultOf(int code) const;
    bool writable();  // open for writing; else false, lastError says why
    bool endLock();  // gives up the write lock edit() or update() took; false when that failed
    // Steps a bound write statement (nullptr: it could not be prepared) to its end and resets
    // it: SQLITE_OK, or the engine's code with its text in `why`.
    int runWrite(sqlite3_stmt* stmt, std::string& why);

    Database& db_;
    const TableInfo* info_ = nullptr;
    const IndexInfo* indexInfo_ = nullptr;
    Mode mode_;
    sqlite3_stmt* stmt_ = nullptr;  // leased from the connection while a walk is pending
    SeekPlan* plan_ = nullptr;      // the positioning stmt_ belongs to (the last one run)
    int part_ = 0;                  // which of its statements stmt_ is
    SeekSpec planSpec_;             // what plan_ was made for
    std::uint64_t planNulls_ = 0;
    std::vector<Value> bound_;      // the key values stmt_ was given
    std::int64_t boundRowid_ = 0;   // and the row id, when the positioning goes on after a row
    bool live_ = false;             // stmt_ stands on the current row
    bool hasRow_ = false;
    bool afterDelete_ = false;      // the current row was deleted; its key still marks the place
    bool noMatch_ = false;
    std::int64_t rowid_ = 0;
    std::vector<Value> row_;        // the current row when not live
    // Where the walk stands when not live: usually the current row's key; after an insert or
    // a change of key it stays where the walk was, so no row is skipped or read twice.
    std::vector<Value> posKey_;
    std::int64_t posRowid_ = 0;
    std::unordered_set<std::int64_t> movedAhead_;  // rows whose key this walk changed
    std::vector<Value> buffer_;
    std::vector<bool> dirty_;
    EditMode editMode_ = EditMode::None;
    bool ownsLock_ = false;
    std::string lastError_;
    WriteResult readFailure_ = WriteResult::Done;
    mutable std::string unknownField_;
    // The fields read over the recordset's index: the table's shared one, or this recordset's
    // own when a field asked for is not in the table.
    const TableInfo::ReadShape* shape_ = nullptr;
    std::unique_ptr<TableInfo::ReadShape> unknownShape_;
    // The connection's statements this recordset writes and re-reads rows with, found once.
    sqlite3_stmt* insertStmt_ = nullptr;
    sqlite3_stmt* rereadStmt_ = nullptr;
    sqlite3_stmt* deleteStmt_ = nullptr;
};

// A table, index or field name the data file does not have is a fault of the program in every
// build: a read gives the empty value, a write that used it fails naming it, and the handler
// hears of it (the program writes it on standard error; the tests fail on it).
using UnknownNameHandler = std::function<void(const std::string& what)>;
// Sets the handler and returns the one it replaces.
UnknownNameHandler SetUnknownNameHandler(UnknownNameHandler handler);
void ReportUnknownName(const std::string& what);

// Key values of the stored forms.
inline Value MoneyValue(Money m) { return Value{m.raw()}; }
inline Value DateValue(Date d) { return Value{d.toIso()}; }

// Edits the current record for a procedure: on a busy file waits, as every statement does (the
// program says so and its windows paint), up to the connection's busy timeout; Locked when the
// bound is reached.
WriteResult LockForEdit(Recordset& rs);

}  // namespace tarvi::db
