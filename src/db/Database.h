// The data file: one SQLCipher connection, opened with the password setting as its key.
// Single file, rollback journal, shared between workstations like the original file.
#pragma once

#include "db/Value.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvi::db {

class Recordset;
class DataFileUse;

// Outcome of every write.
enum class [[nodiscard]] WriteResult { Done, Duplicate, Locked, NoCurrentRecord, Failed };

// Error numbers of the engine the forms and the error reactions (DbErrorReaction.h) speak of.
inline constexpr int kErrNoCurrentRecord = 3021;
inline constexpr int kErrDuplicateKey = 3022;
inline constexpr int kErrChangedByOther = 3197;
inline constexpr int kErrLocked = 3260;
inline constexpr int kErrFailed = 3000;
int ErrorNumber(WriteResult result);

struct ColumnInfo {
    std::string name;
    FieldType type = FieldType::Text;
    int width = 0;  // Text n; 0 when not given
};

struct IndexInfo {
    std::string name;
    bool unique = false;
    std::vector<int> columns;     // positions in TableInfo::columns
    std::vector<bool> descending; // per index column
    std::vector<bool> bytewise;   // per index column: compared byte by byte (no collation such as RTRIM)
};

// Field names hash and compare without case, so a lookup by any spelling needs no copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept;
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

struct TableInfo {
    std::string name;
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes;
    // -1 when absent; names compare without case. A walk reads the same fields by the same names
    // at every row: the name last looked up in its slot answers without a search.
    int column(std::string_view field) const {
        const int c = recentColumn(field);
        return c >= 0 ? c : lookUpColumn(field);
    }
    // The column of the name last looked up in its slot; -1 when that was another name (or
    // one the table lacks).
    int recentColumn(std::string_view field) const {
        const RecentName& recent = recent_[RecentSlot(field)];
        if (recent.name.size() == field.size() && SameBytes(recent.name.data(), field.data(), field.size()))
            return recent.column;
        return -1;
    }
    const IndexInfo* index(std::string_view name) const;
    // Builds the lookup column() uses; called once the columns are read.
    void indexColumnNames();
    // The columns of `names` (-1 for a name the table lacks), looked up once for each owner (a
    // record map's own number: its names never change) and kept as long as this description.
    const std::vector<int>& columnsOf(std::uint64_t owner, const std::vector<std::string_view>& names) const;

    // What recordsets over this table work out once and share (Recordset::open fills it): a
    // form opens the same recordsets at every event, and building their texts cost more than
    // reading the row. Kept as long as this description.
    struct ReadShape {
        const IndexInfo* index = nullptr;
        std::vector<std::string> fields;      // the fields asked for; empty: every field
        const std::string* select = nullptr;  // the fields read over the index (Database::internText)
        std::vector<int> resultOf;            // per column: its place in select's rows, -1 when not read
    };
    struct RecordsetParts {
        std::vector<std::unique_ptr<ReadShape>> shapes;
        std::vector<Value> emptyRow;  // every column's empty value, for a row being added
        std::string rowByRowid;       // every column of one row, by its row id
    };
    mutable RecordsetParts recordsetParts;

private:
    std::unordered_map<std::string, int, NameHash, NameEqual> columnByName_;
    // The names last looked up, as spelt, each with its column: a walk reads the same fields
    // by the same names at every row, and comparing a name is cheaper than hashing it again.
    struct RecentName {
        std::string name;
        int column = -1;
    };
    mutable std::array<RecentName, 32> recent_;
    static std::size_t RecentSlot(std::string_view name) {
        const std::size_t n = name.size();
        const std::size_t mix = n == 0 ? 0
                                       : n * 31 + static_cast<unsigned char>(name[0]) +
                                             7u * static_cast<unsigned char>(name[n / 2]) +
                                             13u * static_cast<unsigned char>(name[n - 1]);
        return mix % std::tuple_size_v<decltype(recent_)>;
    }
    // Names of eight bytes or more compare by words in line: cheaper than a call to compare
    // them byte by byte, at every field of every row.
    static bool SameBytes(const char* a, const char* b, std::size_t n) {
        if (n < 8)
            return std::char_traits<char>::compare(a, b, n) == 0;
        const auto word = [](const char* p) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        std::uint64_t differ = word(a + n - 8) ^ word(b + n - 8);
        for (std::size_t i = 0; i + 8 < n; i += 8)
            differ |= word(a + i) ^ word(b + i);
        return differ == 0;
    }
    int lookUpColumn(std::string_view name) const;  // searches and remembers the name in its slot
    mutable std::vector<std::pair<std::uint64_t, std::vector<int>>> columnsByOwner_;
};

struct SeekSpec;

// One positioning of an index (a kind of seek over some key fields and a pattern of Null key
// values): the texts of its two statements (the first range, the rest), built once, and their
// prepared statements not in use.
struct SeekPlan {
    std::string sql[2];
    std::vector<sqlite3_stmt*> idle[2];
};

// The engine's answer that another connection holds the file (busy or locked).
bool IsBusyCode(int code);
// How long a statement waits for a file another workstation holds, unless the connection says
// otherwise: as long as a start waits for it.
inline constexpr int kBusyWaitMs = 60000;
// What a person is told when a whole task was refused because another workstation held the file.
inline constexpr const char* kMsgDataFileBusy =
    "Otra estación de trabajo tiene reservado el archivo de datos: no se modificó nada. Intente nuevamente.";
// The one text of that refusal, with its error number, wherever a task says it.
std::string DataFileBusyMessage();

// The engine's own words about a failure go here (standard error), never into a message box.
void LogEngineError(const std::string& what, const std::string& engineText);

// The database password: GX_DB_PASSWORD when set, else the built-in default.
std::string DatabasePassword();

class Database {
public:
    enum class OpenStatus { Ok, Missing, WrongKeyOrNotDatabase, CannotOpen };
    struct OpenResult {
        std::unique_ptr<Database> db;
        OpenStatus status = OpenStatus::CannotOpen;
        std::string message;  // for a person; never holds the key
    };
    // Opens the file with the key; refuses a missing file unless `create`.
    // Proves the key, sets the rollback journal and a busy timeout. `waitNotice` (see
    // setWaitNotice) is called while the open waits for a file another workstation holds.
    // The message says in Spanish what happened and what to do; the engine's words go to
    // standard error.
    static OpenResult open(const std::string& path, const std::string& key, bool create = false,
                           std::function<void()> waitNotice = {});
    // Opens an existing file for reading only (a copy to check or to read from): a file this
    // user may not write, or on read-only media, opens as well.
    static OpenResult openForReading(const std::string& path, const std::string& key);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }
    // The program's mark that it has this file open (DataFileUse.h), kept as long as the
    // connection and let go after it closes; null for a connection opened for a moment.
    void holdUse(std::unique_ptr<DataFileUse> use);
    DataFileUse* use() const { return use_.get(); }

    // Runs SQL without parameters (schema work). Returns false and sets lastError on failure.
    // Table descriptions are read again afterwards.
    bool exec(const std::string& sql);
    // Runs SQL with bound values; returns the rows as values.
    bool query(const std::string& sql, const std::vector<Value>& params, std::vector<std::vector<Value>>& rows);
    const std::string& lastError() const { return lastError_; }
    // The engine's result code of the last failure (SQLITE_BUSY, SQLITE_CONSTRAINT_UNIQUE...).
    int lastErrorCode() const { return lastCode_; }

    // Table description, read from the file and cached; nullptr for a table that does not exist
    // and when the file could not be read (then lastErrorCode() is not 0).
    const TableInfo* table(const std::string& name);
    bool hasTable(const std::string& name);
    // Forget cached descriptions after the schema changed.
    void invalidateSchema();

    // Transactions nest: the outermost begins an immediate write transaction (waiting up to the
    // busy timeout; false when the file stayed busy), inner ones are savepoints. commit() and
    // rollback() end the innermost; a failed commit leaves it open for rollback().
    bool begin();
    bool commit();
    void rollback();
    int transactionDepth() const { return depth_; }
    // A write transaction of this connection is open (another workstation's writes wait on it).
    bool holdsWriteLock() const;

    // How long a busy file is waited on by every statement (milliseconds; kBusyWaitMs unless
    // set): another workstation's import or restore holds it for seconds, and a save that waits
    // it out loses nothing, where one refused at once must be typed again.
    void setBusyTimeout(int ms);
    int busyTimeout() const { return busyMs_; }
    // Called between the tries of every wait for a file another workstation holds (the program
    // says that it is waiting, and lets its windows paint); an empty function for none. A
    // statement of this connection asked for from inside it (by an event run meanwhile) is
    // refused as busy: the engine is not to be entered again while it waits.
    void setWaitNotice(std::function<void()> notice) { waitNotice_ = std::move(notice); }
    // Called once a wait that called the notice is over (the file was had, or the wait gave up).
    void setWaitOver(std::function<void()> over) { waitOver_ = std::move(over); }
    // A wait by the caller's own clock (the backup's copy) tells it as the engine's waits do:
    // waitingForFile() between its tries, waitForFileOver() when it ends.
    void waitingForFile();
    void waitForFileOver();
    // Runs `notice` as the wait notice runs (a statement of this connection asked for from
    // inside it is refused as busy): between the steps of the program's own long work on the
    // file (a restore), which lets the windows paint there.
    void runAsNotice(const std::function<void()>& notice);

    // Every statement of the connection runs through these, so that a wait ends its notice and
    // no statement enters the engine from inside the notice. They answer as sqlite3_prepare_v2
    // and sqlite3_step do; SQLITE_BUSY for a statement refused so.
    int prepare(const std::string& sql, sqlite3_stmt** stmt);
    int step(sqlite3_stmt* stmt);
    // The engine's extended result code and words about the last prepare or step that failed
    // (what a refused statement says when it was refused).
    int engineCode() const;
    std::string engineText() const;

    // Runs `action` at once when this connection holds no write transaction, else as soon as the
    // outermost one has ended (committed or rolled back): a box shown while the file is held
    // would keep every other workstation's writes waiting for as long as it stays on screen.
    void whenWriteEnds(std::function<void()> action);

    // Bumped on every write through this connection; open recordsets use it to re-position.
    std::uint64_t writeGeneration() const { return writeGen_; }
    void noteWrite() { ++writeGen_; }
    // Called before a write to `table` (every table when empty): the open recordsets reading it
    // keep a copy of their current row and let go of their statement, so the write cannot
    // disturb a pending read and the next move re-positions from the row's key.
    void beforeWrite(std::string_view table = {});
    // Lets every open recordset give up the read lock its pending statement holds on the file,
    // so other workstations can commit (a form that keeps recordsets open calls it after
    // loading; taking the write lock does it too). Their current rows stay readable.
    void releaseReadLocks() { beforeWrite({}); }

    // A read that failed (another workstation holding the file past the busy wait, an I/O
    // error) is never taken for "no rows": recordsets report it here, and the program shows it
    // to the person (at most once until clearReadFailure()). busy: the engine said another
    // connection holds the file.
    void setReadFailureReport(std::function<void(bool busy, const std::string& why)> report) {
        readReport_ = std::move(report);
    }
    void noteReadFailure(int code, const std::string& why);
    bool readFailed() const { return readFailed_; }
    // The engine's result code of the first failed read since clearReadFailure(); 0 when none.
    int readFailureCode() const { return readFailed_ ? readFailureCode_ : 0; }
    void clearReadFailure() { readFailed_ = false; }
    // The person was told of the failed read under way in the words of what failed (a form or a
    // job said it): the program-wide report of it is not said again. The reports are numbered,
    // one for each first failed read since clearReadFailure().
    void readFailureTold() { toldFailure_ = failures_; }
    std::uint64_t readFailureNumber() const { return failures_; }
    bool readFailureWasTold(std::uint64_t number) const { return toldFailure_ >= number; }

    // Prepared statements kept for the life of the connection, by SQL text, for statements
    // that run to completion at once (the caller resets it after use). nullptr on a bad statement.
    sqlite3_stmt* cached(const std::string& sql);
    // The positioning statement of `spec` over `index` of `table` for key values with these
    // Nulls, kept for the life of the connection (descriptions dropped by invalidateSchema()
    // keep theirs until then). `select`, the field list over the table and its index, is a
    // text of internText().
    SeekPlan& seekPlan(const std::string& select, const TableInfo& table, const IndexInfo& index,
                       const SeekSpec& spec, const std::vector<Value>& values);
    // The one copy of a text kept for the life of the connection (a recordset's field list).
    const std::string& internText(const std::string& text) { return *texts_.insert(text).first; }
    // A prepared statement of the plan (part 0 the first range, 1 the rest) for the caller alone
    // until it is given back with release() (recordsets keep theirs while they walk). nullptr
    // on a bad statement.
    sqlite3_stmt* acquire(SeekPlan& plan, int part);
    void release(SeekPlan& plan, int part, sqlite3_stmt* stmt);

private:
    friend class Recordset;
    Database(sqlite3* db, std::string path);
    static OpenResult openWith(const std::string& path, const std::string& key, bool create, bool readOnly,
                               std::function<void()> waitNotice);
    static int busyWait(void* self, int tries);  // the engine's busy handler
    int execEngine(const char* sql);  // sqlite3_exec through the wait's bookkeeping
    void afterEngineCall();  // a wait that ended with the call ends its notice
    bool run(const std::string& sql);  // a cached statement stepped to its end
    void fail(const std::string& what);
    void attach(Recordset* rs) { open_.push_back(rs); }
    void detach(Recordset* rs);
    void writeEnded();  // runs what waited for the end of the write transaction
    sqlite3* db_ = nullptr;
    std::string path_;
    std::unique_ptr<DataFileUse> use_;  // destroyed after the destructor has closed the file
    std::string lastError_;
    int depth_ = 0;
    int busyMs_ = kBusyWaitMs;
    std::uint64_t writeGen_ = 0;
    std::function<void()> waitNotice_;
    std::function<void()> waitOver_;
    bool waiting_ = false;         // a wait for the file is under way (its notice was called)
    bool inNotice_ = false;        // the notice runs: statements are refused
    bool refused_ = false;         // the last prepare or step was refused so
    std::chrono::steady_clock::time_point waitBegan_;
    int lastCode_ = 0;
    bool readFailed_ = false;
    int readFailureCode_ = 0;
    std::uint64_t failures_ = 0;     // first failed reads reported so far
    std::uint64_t toldFailure_ = 0;  // the last of them a form or job told itself
    std::function<void(bool, const std::string&)> readReport_;
    std::map<std::string, std::unique_ptr<TableInfo>> tables_;     // by lower-case name
    std::vector<std::unique_ptr<TableInfo>> retired_;              // still pointed at by open recordsets
    std::map<std::string, sqlite3_stmt*> stmts_;
    std::set<std::string> texts_;
    // Positioning statements by index, fields read, seek kind (count, strict, row id, backward)
    // and Nulls.
    std::map<std::tuple<const IndexInfo*, const std::string*, int, std::uint64_t>, std::unique_ptr<SeekPlan>> plans_;
    std::vector<std::unique_ptr<SeekPlan>> retiredPlans_;         // plans of dropped descriptions
    std::vector<Recordset*> open_;
    std::vector<std::function<void()>> afterWrite_;
};

// Transaction guard: begin on construction, commit() explicitly, rolled back by the
// destructor when not committed. Guards nest (inner ones are savepoints).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool ok() const { return began_; }   // false when the file was busy or failed
    // Why it did not begin: Locked only when the engine said another connection holds the file.
    WriteResult beginFailure() const { return busy_ ? WriteResult::Locked : WriteResult::Failed; }
    bool commit();                        // true when committed (for the outermost: on disk)
    // Why the commit failed (everything is rolled back): Locked when another workstation's read
    // kept the file from being written past the busy wait, else Failed.
    WriteResult commitFailure() const { return commitBusy_ ? WriteResult::Locked : WriteResult::Failed; }
    void rollback();

private:
    Database& db_;
    bool began_ = false;
    bool busy_ = false;
    bool commitBusy_ = false;
    bool done_ = false;
};

}  // namespace tarvi::db
