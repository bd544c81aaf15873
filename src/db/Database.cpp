// The connection to the data file: open with the key, schema descriptions, nested
// transactions, and the statements kept for the recordsets.
#define SQLITE_HAS_CODEC 1  // declares sqlite3_key
#include <sqlcipher/sqlite3.h>

#include "db/Database.h"
#include "db/DataFileUse.h"

#include "db/Names.h"
#include "db/Recordset.h"
#include "db/SeekSql.h"
#include "db/Statement.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <thread>

namespace tarvi::db {

namespace {

// The key DatabasePassword gives when GX_DB_PASSWORD is unset or empty.
constexpr const char* kDefaultPassword = "K47u35Vane9";
// The page cache, in KiB: the data file of an office (ten years of deeds with their lines is
// some 40 MB) stays decrypted in memory, so a list or report read again is not read and
// deciphered from the file again. Measured: the new-deed editor's taxpayer list by name went
// from 296 to 107 ms, a 100 000-row walk from 63 to 43 ms, against the engine's 2 MB.
constexpr int kPageCacheKiB = 64 * 1024;

// Upper-cases ASCII letters only; every other byte, including each byte of a UTF-8 character, is
// left as it is.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The declared type of a column as the schema writes it ("TEXT(40)", "SMALLINT", "CURRENCY"...).
ColumnInfo describeColumn(const std::string& name, const std::string& declared) {
    ColumnInfo c;
    c.name = name;
    const std::string t = upper(declared);
    auto has = [&](const char* word) { return t.find(word) != std::string::npos; };
    // Substring tests, tried in this order, decide the type: "VARCHAR(10)" is Text through "CHAR",
    // and an empty declaration is Text too. Nothing here matches "INTEGER", so it falls to Long.
    if (has("TEXT") || has("CHAR") || has("CLOB") || has("MEMO") || t.empty()) {
        c.type = FieldType::Text;
        // The width is the number after the first '(': "TEXT(40)" gives 40. atoi stops at the
        // first non-digit, so "CHAR(10,2)" gives 10. Without a '(' the width keeps its default.
        if (auto open = t.find('('); open != std::string::npos)
            c.width = std::atoi(t.c_str() + open + 1);
    } else if (has("SMALLINT") || has("TINYINT") || has("BIT") || has("BYTE")) {
        c.type = FieldType::Integer;
    } else if (has("CURRENCY") || has("MONEY")) {
        c.type = FieldType::Currency;
    } else if (has("DOUBLE") || has("REAL") || has("FLOAT") || has("SINGLE") || has("NUMERIC") ||
               has("DECIMAL")) {
        c.type = FieldType::Double;
    } else if (has("DATE")) {
        c.type = FieldType::Date;
    } else {
        c.type = FieldType::Long;  // INTEGER, LONG, BIGINT
    }
    return c;
}

// Runs a PRAGMA (whose names cannot be bound) and hands each row to `row`.
template <typename Row>
bool eachRow(Database& db, const std::string& sql, Row row) {
    sqlite3_stmt* stmt = nullptr;
    // Goes through Database::prepare and step, so a call made while a wait notice runs is refused
    // like any other. A statement that failed to prepare is still finalized; finalizing a null
    // statement does nothing.
    if (db.prepare(sql, &stmt) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    int rc;
    while ((rc = db.step(stmt)) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
    // True only when the walk reached its end. An error part-way returns false after `row` has
    // already seen the earlier rows.
    return rc == SQLITE_DONE;
}

std::string columnText(sqlite3_stmt* stmt, int c) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
    // The engine gives a null pointer for an SQL NULL, which becomes an empty string.
    return p ? std::string(p) : std::string();
}

}  // namespace

int ErrorNumber(WriteResult result) {
    switch (result) {
    case WriteResult::Done: return 0;
    case WriteResult::Duplicate: return kErrDuplicateKey;
    case WriteResult::Locked: return kErrLocked;
    case WriteResult::NoCurrentRecord: return kErrNoCurrentRecord;
    case WriteResult::Failed: return kErrFailed;
    }
    // Reached only by a value outside the enumerators.
    return kErrFailed;
}

std::string DataFileBusyMessage() {
    return "Error No. " + std::to_string(kErrLocked) + " " + kMsgDataFileBusy;
}

bool IsBusyCode(int code) {
    // Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT (517) &
    // 0xff is 5, which is SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string DatabasePassword() {
    // An empty setting would leave the file unencrypted, so it counts as unset.
    if (const char* env = std::getenv("GX_DB_PASSWORD"); env && *env)
        return env;
    return kDefaultPassword;
}

std::size_t NameHash::operator()(std::string_view name) const noexcept {
    // Hashing the lower-cased letters gives names that differ only in ASCII case the same hash.
    // The case-blind equality of NameEqual needs that to find them in the same bucket.
    std::size_t h = 14695981039346656037ull;  // FNV-1a over the lower-case letters
    for (char c : name) {
        h ^= static_cast<unsigned char>(AsciiLower(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool NameEqual::operator()(std::string_view a, std::string_view b) const noexcept { return SameName(a, b); }

void TableInfo::indexColumnNames() {
    // Column numbers may change with the rebuilt list, so no remembered lookup may survive it.
    recent_ = {};
    columnByName_.clear();
    columnByName_.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        columnByName_.emplace(columns[i].name, static_cast<int>(i));  // the first of a name holds
}

int TableInfo::lookUpColumn(std::string_view field) const {
    // The answer, a miss included (-1), replaces whatever name last held the slot RecentSlot picks
    // for this one. So each slot holds the last name that mapped to it, with its column.
    RecentName& recent = recent_[RecentSlot(field)];
    const auto it = columnByName_.find(field);
    recent.name.assign(field);
    recent.column = it == columnByName_.end() ? -1 : it->second;
    return recent.column;
}

const std::vector<int>& TableInfo::columnsOf(std::uint64_t owner, const std::vector<std::string_view>& names) const {
    // Cached per owner: only an owner's first call reads `names`. Later calls with the same owner
    // get that first list, whatever names they pass.
    for (const auto& [who, found] : columnsByOwner_)
        if (who == owner)
            return found;
    std::vector<int> found;
    found.reserve(names.size());
    for (std::string_view n : names)
        found.push_back(column(n));
    columnsByOwner_.emplace_back(owner, std::move(found));
    return columnsByOwner_.back().second;
}

const IndexInfo* TableInfo::index(std::string_view indexName) const {
    // Linear scan; the first index whose name matches wins, and nullptr means none.
    for (const auto& ix : indexes)
        if (SameName(ix.name, indexName))
            return &ix;
    return nullptr;
}

namespace {

// The open failed on the file itself (not on its contents): what the person is told.
std::string AccessFailure(const std::string& path, int code) {
    // A busy or locked code means another workstation holds the file; any other code is blamed on
    // the folder or its permissions.
    if (IsBusyCode(code))
        return "El archivo de datos " + path +
               " está reservado por otra estación de trabajo. Espere a que termine lo que está grabando e inicie "
               "el aplicativo nuevamente.";
    return "No se puede abrir el archivo de datos " + path +
           ". Verifique que la carpeta de datos esté disponible y que se pueda leer y escribir en ella, e inicie "
           "el aplicativo nuevamente.";
}

}  // namespace

void LogEngineError(const std::string& what, const std::string& engineText) {
    std::cerr << "TARVI: " << what << ": " << engineText << std::endl;
}

Database::OpenResult Database::open(const std::string& path, const std::string& key, bool create,
                                    std::function<void()> waitNotice) {
    // May create the file, and lets the busy handler report waits through `waitNotice`.
    return openWith(path, key, create, false, std::move(waitNotice));
}

Database::OpenResult Database::openForReading(const std::string& path, const std::string& key) {
    // Never creates the file, and has no wait notice.
    return openWith(path, key, false, true, {});
}

Database::OpenResult Database::openWith(const std::string& path, const std::string& key, bool create, bool readOnly,
                                        std::function<void()> waitNotice) {
    OpenResult result;
    std::error_code ec;
    // Checked first, so a missing file gets its own status instead of the engine's cannot-open
    // error. An error while checking also counts as missing.
    if (!create && !std::filesystem::exists(path, ec)) {
        result.status = OpenStatus::Missing;
        result.message = "No se encuentra el archivo de datos " + path;
        return result;
    }
    sqlite3* handle = nullptr;
    // The connection is used by the program's one thread only: no mutex around every call.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX |
                      (create ? SQLITE_OPEN_CREATE : 0);
    // Even a failed open may hand back a handle that has to be closed; closing a null one does
    // nothing.
    int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(handle, key.data(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK) {
        // Without a handle, which happens when the engine could not allocate one, the message
        // comes from the result code alone.
        LogEngineError("abrir " + path, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        result.status = OpenStatus::CannotOpen;
        result.message = AccessFailure(path, rc);
        sqlite3_close(handle);
        return result;
    }
    // From here the connection owns the handle (a failure below closes it) and waits through
    // its own busy handler, so the first read can already say that it is waiting.
    std::unique_ptr<Database> db(new Database(handle, path));
    db->setWaitNotice(std::move(waitNotice));
    // The first read decrypts page 1: a wrong key, a plain or damaged file all fail here.
    rc = db->execEngine("SELECT count(*) FROM sqlite_master");
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        // These codes concern reaching the file. Any other code, such as the not-a-database code
        // that a wrong key gives, is reported as a damaged file, a file that is not a database or
        // a wrong password.
        const bool access = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_CANTOPEN ||
                            primary == SQLITE_IOERR || primary == SQLITE_PERM || primary == SQLITE_READONLY;
        LogEngineError("leer " + path, sqlite3_errmsg(handle));
        if (access) {
            result.status = OpenStatus::CannotOpen;
            result.message = AccessFailure(path, rc);
        } else {
            result.status = OpenStatus::WrongKeyOrNotDatabase;
            result.message = "El archivo de datos " + path +
                             " está dañado, no es una base de datos o la contraseña no corresponde.";
        }
        // The Database destroyed here closes the handle.
        return result;
    }
    // The engine quietly falls back to reading when it may not write: refuse that instead.
    if (!readOnly && sqlite3_db_readonly(handle, "main") == 1) {
        result.status = OpenStatus::CannotOpen;
        result.message = "El archivo de datos " + path + " es de solo lectura.";
        return result;
    }
    const std::string cacheSize = "PRAGMA cache_size = -" + std::to_string(kPageCacheKiB);
    if ((!readOnly && (rc = db->execEngine("PRAGMA journal_mode=DELETE")) != SQLITE_OK) ||
        (rc = db->execEngine(cacheSize.c_str())) != SQLITE_OK || (rc = db->execEngine("PRAGMA foreign_keys=OFF")) != SQLITE_OK) {
        LogEngineError("preparar " + path, sqlite3_errmsg(handle));
        result.status = OpenStatus::CannotOpen;
        result.message = AccessFailure(path, sqlite3_extended_errcode(handle));
        return result;
    }
    result.db = std::move(db);
    result.status = OpenStatus::Ok;
    return result;
}

Database::Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {
    // The handler gets `this`, so the object must stay where it is for as long as the handle
    // lives; it is only ever held through a pointer.
    sqlite3_busy_handler(db_, &Database::busyWait, this);
}

int Database::busyWait(void* self, int tries) {
    using Clock = std::chrono::steady_clock;
    // The engine's own steps: short at first, then a tenth of a second, up to the bound. The
    // bound is kept by the clock: the notice's painting takes its time too.
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = static_cast<int>(std::size(kDelays));
    auto* db = static_cast<Database*>(self);
    // The engine counts tries from 0 for each lock it waits on, so try 0 starts this wait's clock.
    if (tries == 0)
        db->waitBegan_ = Clock::now();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - db->waitBegan_).count();
    // Returning 0 makes the engine give up with SQLITE_BUSY once busyMs_ has passed since the wait
    // began.
    if (waited >= db->busyMs_)
        return 0;
    db->waitingForFile();
    const auto left = db->busyMs_ - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - db->waitBegan_).count();
    // The sleep is the step for this try, capped by the time left. Try 3 sleeps 10 ms and try 12
    // or later 100 ms; with 40 ms left, try 12 sleeps 40 ms. With nothing left, nothing sleeps and
    // the next call gives up.
    const int delay = static_cast<int>(std::min<long long>(tries < kSteps ? kDelays[tries] : kDelays[kSteps - 1], left));
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return 1;
}

void Database::waitingForFile() {
    // Set even without a notice, so waitOver_ still runs once the waiting call returns.
    waiting_ = true;
    // While the notice runs (it may paint the screen), a nested notice is not started. Database
    // calls it makes are refused with SQLITE_BUSY, so the engine is not entered again from inside
    // its own busy handler.
    if (!waitNotice_ || inNotice_)
        return;
    inNotice_ = true;
    waitNotice_();
    inNotice_ = false;
}

void Database::runAsNotice(const std::function<void()>& notice) {
    // Runs any callback under the same guard as the wait notice, so its database calls are refused
    // too. Does nothing while a notice is already running.
    if (!notice || inNotice_)
        return;
    inNotice_ = true;
    notice();
    inNotice_ = false;
}

void Database::waitForFileOver() {
    if (!waiting_)
        return;
    // Cleared before waitOver_ runs, so it fires once per wait even if the callback reaches the
    // database again.
    waiting_ = false;
    if (waitOver_)
        waitOver_();
}

void Database::afterEngineCall() {
    if (waiting_)
        waitForFileOver();
}

int Database::prepare(const std::string& sql, sqlite3_stmt** stmt) {
    *stmt = nullptr;
    // Remembered, so that engineCode and engineText report this refusal and not the engine's last,
    // unrelated error.
    refused_ = inNotice_;
    if (refused_)
        return SQLITE_BUSY;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), stmt, nullptr);
    afterEngineCall();
    return rc;
}

int Database::step(sqlite3_stmt* stmt) {
    refused_ = inNotice_;
    if (refused_)
        return SQLITE_BUSY;
    const int rc = sqlite3_step(stmt);
    afterEngineCall();
    return rc;
}

int Database::execEngine(const char* sql) {
    refused_ = inNotice_;
    if (refused_)
        return SQLITE_BUSY;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    afterEngineCall();
    return rc;
}

// A refused call reports SQLITE_BUSY, so IsBusyCode treats it like another workstation's lock.
int Database::engineCode() const { return refused_ ? SQLITE_BUSY : sqlite3_extended_errcode(db_); }

std::string Database::engineText() const {
    return refused_ ? "statement refused while the connection waits for the file" : sqlite3_errmsg(db_);
}

Database::~Database() {
    // Recordsets should be gone by now; any left give their statements back first.
    for (Recordset* rs : std::vector<Recordset*>(open_))
        rs->releaseReadLock();
    for (auto& [key, plan] : plans_)
        for (auto& idle : plan->idle)
            for (sqlite3_stmt* stmt : idle)
                sqlite3_finalize(stmt);
    for (auto& plan : retiredPlans_)
        for (auto& idle : plan->idle)
            for (sqlite3_stmt* stmt : idle)
                sqlite3_finalize(stmt);
    for (auto& [sql, stmt] : stmts_)
        sqlite3_finalize(stmt);
    // The body ends before members are destroyed, so use_, and with it the mark's descriptor,
    // closes after the connection, as DataFileUse.h requires. sqlite3_close_v2 defers the close
    // while unfinalized statements remain.
    sqlite3_close_v2(db_);
}

// Any mark held before is closed and replaced.
void Database::holdUse(std::unique_ptr<DataFileUse> use) { use_ = std::move(use); }

void Database::fail(const std::string& what) {
    lastCode_ = engineCode();
    // An empty `what` keeps only the engine's text.
    lastError_ = what.empty() ? engineText() : what + ": " + engineText();
}

sqlite3_stmt* Database::cached(const std::string& sql) {
    // Keyed by the exact SQL text; kept until the destructor. The engine re-prepares such
    // statements itself after a schema change. A failed prepare keeps nothing, so the next call
    // tries again.
    if (auto it = stmts_.find(sql); it != stmts_.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (prepare(sql, &stmt) != SQLITE_OK) {
        fail({});
        sqlite3_finalize(stmt);
        return nullptr;
    }
    stmts_.emplace(sql, stmt);
    return stmt;
}

SeekPlan& Database::seekPlan(const std::string& select, const TableInfo& table, const IndexInfo& index,
                             const SeekSpec& spec, const std::vector<Value>& values) {
    std::uint64_t nulls = 0;
    // Bit i is set when the i-th value holds Value's first alternative, taken as null; only the
    // first `count` values, at most 64, are counted. A null seek needs different SQL, so it gets
    // its own plan.
    for (std::size_t i = 0; i < values.size() && i < 64 && static_cast<int>(i) < spec.count; ++i)
        if (values[i].index() == 0)
            nulls |= std::uint64_t{1} << i;
    // The shape packs into one number: count 2, strict, backward and without rowid gives 2<<3 | 4
    // | 1 = 21.
    const int kind = spec.count << 3 | (spec.strict ? 4 : 0) | (spec.withRowid ? 2 : 0) | (spec.backward ? 1 : 0);
    // The key holds the addresses of the index and select, so a plan belongs to those very
    // objects.
    auto& plan = plans_[{&index, &select, kind, nulls}];
    if (!plan) {
        plan = std::make_unique<SeekPlan>();
        PositioningQueries queries = Positioning(select, table, index, spec, values);
        plan->sql[0] = std::move(queries.first);
        plan->sql[1] = std::move(queries.rest);
    }
    return *plan;
}

sqlite3_stmt* Database::acquire(SeekPlan& plan, int part) {
    // An idle statement comes back already reset and unbound by release. The caller gives it back
    // to the same plan and part.
    auto& idle = plan.idle[part];
    if (!idle.empty()) {
        sqlite3_stmt* stmt = idle.back();
        idle.pop_back();
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    if (prepare(plan.sql[part], &stmt) != SQLITE_OK) {
        fail({});
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

void Database::release(SeekPlan& plan, int part, sqlite3_stmt* stmt) {
    if (!stmt)
        return;
    // Resetting ends the read the statement held; clearing the bindings leaves no old value for
    // the next user.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    plan.idle[part].push_back(stmt);
}

bool Database::run(const std::string& sql) {
    sqlite3_stmt* stmt = cached(sql);
    if (!stmt)
        return false;
    // The reset on every exit keeps the cached statement from holding a read or staying part-way
    // through.
    ResetOnExit reset(stmt);
    int rc;
    while ((rc = step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        fail(sql);
        return false;
    }
    return true;
}

bool Database::exec(const std::string& sql) {
    // The SQL may write or change the schema. Read locks go first, and every description and plan
    // is dropped even on failure: part of a text of several statements may already have run.
    beforeWrite({});
    const int rc = execEngine(sql.c_str());
    noteWrite();
    invalidateSchema();
    if (rc != SQLITE_OK) {
        fail({});
        return false;
    }
    return true;
}

bool Database::query(const std::string& sql, const std::vector<Value>& params,
                     std::vector<std::vector<Value>>& rows) {
    // On a failure part-way, `rows` keeps the rows read before the error.
    rows.clear();
    sqlite3_stmt* stmt = cached(sql);
    if (!stmt)
        return false;
    ResetOnExit reset(stmt);
    const bool writes = !sqlite3_stmt_readonly(stmt);
    if (writes)
        beforeWrite({});
    // Parameters are bound from 1: params[0] goes to ?1.
    for (std::size_t i = 0; i < params.size(); ++i)
        BindValue(stmt, static_cast<int>(i + 1), params[i]);
    const int n = sqlite3_column_count(stmt);
    int rc;
    while ((rc = step(stmt)) == SQLITE_ROW) {
        std::vector<Value> row;
        row.reserve(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c)
            row.push_back(ColumnValue(stmt, c));
        rows.push_back(std::move(row));
    }
    if (writes)
        noteWrite();
    if (rc != SQLITE_DONE) {
        fail({});
        return false;
    }
    return true;
}

const TableInfo* Database::table(const std::string& name) {
    const std::string key = LowerName(name);
    if (auto it = tables_.find(key); it != tables_.end())
        return it->second.get();

    std::string canonical;
    {
        // The case-blind search finds the name as the schema spells it; the cache is keyed by the
        // lower-cased name.
        sqlite3_stmt* stmt = cached("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
        if (!stmt) {
            // Preparing reads the file's schema: a held or unreadable file fails here.
            noteReadFailure(lastCode_, lastError_);
            return nullptr;
        }
        ResetOnExit reset(stmt);
        sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        // Cleared, so that a table that does not exist returns nullptr with no earlier error code
        // left standing.
        lastCode_ = 0;
        const int rc = step(stmt);
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) {
                fail("No se pudo leer la descripción de la tabla " + name);
                noteReadFailure(lastCode_, lastError_);
            }
            // Misses are not cached, so a table created later is found.
            return nullptr;
        }
        canonical = columnText(stmt, 0);
    }
    auto info = std::make_unique<TableInfo>();
    info->name = canonical;
    if (!eachRow(*this, "PRAGMA table_info(" + Quoted(canonical) + ")", [&](sqlite3_stmt* s) {
            info->columns.push_back(describeColumn(columnText(s, 1), columnText(s, 2)));
        })) {
        fail("No se pudo leer la descripción de la tabla " + name);
        noteReadFailure(lastCode_, lastError_);
        return nullptr;
    }
    info->indexColumnNames();
    std::vector<std::pair<std::string, bool>> indexes;
    eachRow(*this, "PRAGMA index_list(" + Quoted(canonical) + ")", [&](sqlite3_stmt* s) {
        indexes.emplace_back(columnText(s, 1), sqlite3_column_int(s, 2) != 0);
    });
    for (auto& [indexName, unique] : indexes) {
        IndexInfo ix;
        ix.name = indexName;
        ix.unique = unique;
        bool usable = true;
        eachRow(*this, "PRAGMA index_xinfo(" + Quoted(indexName) + ")", [&](sqlite3_stmt* s) {
            if (sqlite3_column_int(s, 5) == 0)  // the row id every index ends with
                return;
            const int cid = sqlite3_column_int(s, 1);
            if (cid < 0 || cid >= static_cast<int>(info->columns.size())) {
                usable = false;  // an expression: not something a seek can use
                return;
            }
            ix.columns.push_back(cid);
            ix.descending.push_back(sqlite3_column_int(s, 3) != 0);
            // Only the BINARY collation counts as bytewise; NOCASE and others do not.
            ix.bytewise.push_back(SameName(columnText(s, 4), "BINARY"));
        });
        if (usable)
            info->indexes.push_back(std::move(ix));
    }
    const TableInfo* out = info.get();
    tables_.emplace(key, std::move(info));
    return out;
}

bool Database::hasTable(const std::string& name) { return table(name) != nullptr; }

void Database::invalidateSchema() {
    // Open recordsets still point at the old descriptions and may still walk with their
    // statements; keep both alive until the end. The statements no walk holds go now: the
    // next seek prepares the new schema's.
    for (auto& [key, info] : tables_)
        retired_.push_back(std::move(info));
    tables_.clear();
    for (auto& [key, plan] : plans_) {
        for (auto& idle : plan->idle) {
            for (sqlite3_stmt* stmt : idle)
                sqlite3_finalize(stmt);
            idle.clear();
        }
        retiredPlans_.push_back(std::move(plan));
    }
    plans_.clear();
}

bool Database::begin() {
    // An open transaction with the connection back in autocommit means the engine has already
    // ended it.
    if (depth_ > 0 && sqlite3_get_autocommit(db_)) {
        depth_ = 0;  // the engine ended the transaction itself (after an I/O error)
        writeEnded();
    }
    if (depth_ == 0) {
        // Pending reads hold a shared lock: waiting for the write lock with it could keep the
        // workstation that holds the write lock from committing, each waiting for the other.
        beforeWrite({});
        // IMMEDIATE takes the write lock at once, so any wait happens here, through the busy
        // handler, and not at the transaction's first write.
        if (!run("BEGIN IMMEDIATE"))
            return false;
    } else if (!run("SAVEPOINT sp" + std::to_string(depth_ + 1))) {
        return false;
    }
    ++depth_;
    return true;
}

bool Database::commit() {
    if (depth_ == 0)
        return false;
    if (sqlite3_get_autocommit(db_)) {
        depth_ = 0;
        lastCode_ = SQLITE_ERROR;
        lastError_ = "la transacción ya no estaba abierta";
        writeEnded();
        return false;
    }
    if (depth_ == 1) {
        if (!run("COMMIT")) {
            // A failed COMMIT, a busy one for instance, can leave the transaction open: depth
            // stays 1, and the caller can try again or roll back.
            if (sqlite3_get_autocommit(db_)) {
                depth_ = 0;
                writeEnded();
            }
            return false;
        }
    } else if (!run("RELEASE sp" + std::to_string(depth_))) {
        return false;
    }
    if (--depth_ == 0)
        writeEnded();
    return true;
}

void Database::rollback() {
    if (depth_ == 0)
        return;
    beforeWrite({});
    if (sqlite3_get_autocommit(db_)) {
        depth_ = 0;
    } else if (depth_ == 1) {
        run("ROLLBACK");
        depth_ = 0;
    } else {
        const std::string sp = "sp" + std::to_string(depth_);
        run("ROLLBACK TO " + sp);
        // ROLLBACK TO undoes the level but leaves the savepoint open, so it is released as well.
        run("RELEASE " + sp);
        --depth_;
    }
    noteWrite();
    if (depth_ == 0)
        writeEnded();
}

void Database::whenWriteEnds(std::function<void()> action) {
    // With no transaction open and no write lock held, the action runs at once; otherwise it waits
    // until the depth returns to 0.
    if (depth_ == 0 && !holdsWriteLock()) {
        action();
        return;
    }
    afterWrite_.push_back(std::move(action));
}

void Database::writeEnded() {
    // Taken first: an action may begin and end a transaction of its own.
    std::vector<std::function<void()>> actions;
    actions.swap(afterWrite_);
    for (auto& action : actions)
        action();
}

bool Database::holdsWriteLock() const { return sqlite3_get_autocommit(db_) == 0; }

void Database::noteReadFailure(int code, const std::string& why) {
    LogEngineError("leer el archivo de datos", why);
    const int primary = code & 0xff;
    const bool busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    // Every failure is logged, but only the first sets the code, counts and reaches readReport_;
    // nothing here clears readFailed_.
    const bool first = !readFailed_;
    readFailed_ = true;
    if (first) {
        readFailureCode_ = code;
        ++failures_;
    }
    if (first && readReport_)
        readReport_(busy, why);
}

void Database::setBusyTimeout(int ms) { busyMs_ = ms; }

void Database::beforeWrite(std::string_view table) {
    // An empty name releases every recordset's read lock; a name releases only those of recordsets
    // that own that table.
    for (Recordset* rs : open_)
        if (table.empty() || rs->ownsTable(table))
            rs->releaseReadLock();
}

void Database::detach(Recordset* rs) { open_.erase(std::remove(open_.begin(), open_.end(), rs), open_.end()); }

Transaction::Transaction(Database& db) : db_(db), began_(db.begin()) {
    // The refusal came from another holder of the file, so the caller can tell waiting apart from
    // a real error.
    busy_ = !began_ && IsBusyCode(db.lastErrorCode());
}

// A transaction that was never committed is rolled back when it goes out of scope.
Transaction::~Transaction() { rollback(); }

bool Transaction::commit() {
    if (!began_ || done_)
        return false;
    // Set before committing, so a failed commit is rolled back once here and not again by the
    // destructor.
    done_ = true;
    if (db_.commit())
        return true;
    commitBusy_ = IsBusyCode(db_.lastErrorCode());
    db_.rollback();
    return false;
}

void Transaction::rollback() {
    if (!began_ || done_)
        return;
    done_ = true;
    db_.rollback();
}

}  // namespace tarvi::db
