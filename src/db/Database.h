// The data file: one SQLCipher connection, opened with the password setting as its key.
// Single file, rollback journal, shared between workstations like the original file.
#pragma once

#include "db/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvi::db {

// Outcome of every write.
enum class WriteResult { Done, Duplicate, Locked, NoCurrentRecord, Failed };

// Error numbers of the engine the forms and ShowDbError speak of.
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
};

struct TableInfo {
    std::string name;
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes;
    int column(const std::string& name) const;  // -1 when absent; names compare without case
    const IndexInfo* index(const std::string& name) const;
};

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
    // Proves the key, sets the rollback journal and a busy timeout.
    static OpenResult open(const std::string& path, const std::string& key, bool create = false);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Runs SQL without parameters (schema work). Returns false and sets lastError on failure.
    bool exec(const std::string& sql);
    // Runs SQL with bound values; returns the rows as values.
    bool query(const std::string& sql, const std::vector<Value>& params, std::vector<std::vector<Value>>& rows);
    const std::string& lastError() const { return lastError_; }

    // Table description, read from the file and cached; nullptr for a table that does not exist.
    const TableInfo* table(const std::string& name);
    bool hasTable(const std::string& name);
    // Forget cached descriptions after the schema changed.
    void invalidateSchema();

    // Transactions nest: the outermost begins an immediate write transaction, inner ones are savepoints.
    bool begin();
    bool commit();
    void rollback();
    int transactionDepth() const { return depth_; }

    // How long a busy file is waited on by ordinary statements (milliseconds).
    void setBusyTimeout(int ms);
    int busyTimeout() const { return busyMs_; }

    // Called while a lock is waited on (the program lets window messages run here).
    void setEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
    void pumpEvents() const { if (pump_) pump_(); }

    // Bumped on every write through this connection; open recordsets use it to re-position.
    std::uint64_t writeGeneration() const { return writeGen_; }
    void noteWrite() { ++writeGen_; }

    // Prepared statements kept for the life of the connection, by SQL text.
    sqlite3_stmt* cached(const std::string& sql);

private:
    Database(sqlite3* db, std::string path);
    sqlite3* db_ = nullptr;
    std::string path_;
    std::string lastError_;
    int depth_ = 0;
    int busyMs_ = 5000;
    std::uint64_t writeGen_ = 0;
    std::function<void()> pump_;
    std::map<std::string, std::unique_ptr<TableInfo>> tables_;
    std::map<std::string, sqlite3_stmt*> stmts_;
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
    bool commit();                        // true when committed (for the outermost: on disk)
    void rollback();

private:
    Database& db_;
    bool began_ = false;
    bool done_ = false;
};

}  // namespace tarvi::db
