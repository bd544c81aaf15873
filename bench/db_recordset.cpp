// The recordset layer against hand-written SQLite on the same encrypted file:
// (a) a prefix seek and a walk of 100 000 taxpayer-like rows, (b) 10 000 inserts under one
// transaction guard, and beside it the cost of an insert that is its own transaction.
// Targets: (a) within 1.2 and (b) within 1.3 times the hand-written figure.
#include "db/Database.h"
#include "db/Recordset.h"
#include "support/Ratio.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace tarvi;
using namespace tarvi::db;

namespace {

// This must equal the number of 'S-1' rows walkFile writes, because each walk's count is checked
// against it.
constexpr int kRows = 100000;
constexpr int kInserts = 10000;

// COLLATE RTRIM makes comparisons on these text columns ignore trailing spaces. The CURRENCY
// column gets numeric affinity in SQLite, so the integers written to it stay integers.
const char* kPadron =
    "CREATE TABLE PADRON (PadronNro INTEGER, MaeAgente TEXT(10) COLLATE RTRIM, PadronNomCont TEXT(40) COLLATE "
    "RTRIM, PadronTipo SMALLINT, PadronCuitCont CURRENCY, PadronCalleCont TEXT(30) COLLATE RTRIM, PadronPuertaCont "
    "INTEGER, PadronPisoCont TEXT(3) COLLATE RTRIM, PadronDptoCont TEXT(3) COLLATE RTRIM, PadronOficCont TEXT(3) "
    "COLLATE RTRIM, PadronLocCod SMALLINT)";

// IPADRON is a unique index on PadronNro. IPADRONUS1 on (MaeAgente, PadronNro) lets a seek on the
// agent alone return that agent's rows in number order.
struct File {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    explicit File(const char* name) {
        auto r = Database::open(dir.filePath(name).toStdString(), "bench-key", true);
        if (!r.db)
            throw std::runtime_error(r.message);
        db = std::move(r.db);
        if (!db->exec(kPadron) || !db->exec("CREATE UNIQUE INDEX IPADRON ON PADRON (PadronNro)") ||
            !db->exec("CREATE INDEX IPADRONUS1 ON PADRON (MaeAgente, PadronNro)"))
            throw std::runtime_error(db->lastError());
    }
};

// 100 000 rows of one agent, plus rows of agents before and after it.
File& walkFile() {
    // The CTE yields i = 1 to kRows + 2000 = 102000. Rows 1 to 1000 are 'S-0', rows 1001 to 101000
    // are 'S-1' (exactly kRows), and the last 1000 are 'S-2', so the seek must land past rows and
    // stop before others.
    static File file("walk.db");
    static bool filled = false;
    if (!filled) {
        Transaction tx(*file.db);
        file.db->exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows + 2000) +
            ") INSERT INTO PADRON SELECT i, CASE WHEN i <= 1000 THEN 'S-0' WHEN i <= " + std::to_string(kRows + 1000) +
            " THEN 'S-1' ELSE 'S-2' END, 'CONTRIBUYENTE ' || i, 1, i * 10000 + 7, 'CALLE', i % 2000, '', '', '', 1 FROM n");
        tx.commit();
        filled = true;
    }
    return file;
}

// money sums the stored CUIT values, and text sums the name lengths.
struct WalkSum {
    long long rows = 0, numbers = 0, money = 0;
    std::size_t text = 0;
};

// The fields the walk reads; the recordset is opened on them, as the program opens a walk that
// reads a few fields of wide rows, and the hand-written SELECT names the same ones.
constexpr std::string_view kNro = "PadronNro", kName = "PadronNomCont", kCuit = "PadronCuitCont";

WalkSum walkRecordset(Database& db) {
    WalkSum s;
    Recordset rs(db, "PADRON", "IPADRONUS1", std::vector<std::string_view>{kNro, kName, kCuit});
    // Only the first column of the two-column index is given, so the seek works on a key prefix.
    const std::vector<Value> agent{Value{std::string("S-1")}};
    // keyMatches ends the loop at the first 'S-2' row. Without it, moveNext would carry on through
    // the next agent's 1000 rows and the row check would fail.
    for (bool ok = rs.seek("=", agent); ok && rs.keyMatches(agent); ok = rs.moveNext()) {
        ++s.rows;
        s.numbers += rs.integer(kNro);
        s.text += rs.text(kName).size();
        // raw() is compared with the stored integer the SELECT reads, so any scaling in money()
        // would show up as a mismatch.
        s.money += rs.money(kCuit).raw();
    }
    return s;
}

// The same rows and fields through the same index, the agent bound where it is as the
// recordset binds it; each text copied out as the recordset's text() gives it.
WalkSum walkSelect(Database& db) {
    WalkSum s;
    sqlite3_stmt* stmt = nullptr;
    // INDEXED BY forces the recordset's index. With MaeAgente fixed, the index already gives
    // PadronNro order, so the ORDER BY adds no sort.
    sqlite3_prepare_v2(db.handle(),
                       "SELECT PadronNro, PadronNomCont, PadronCuitCont FROM PADRON INDEXED BY IPADRONUS1 "
                       "WHERE MaeAgente = ?1 ORDER BY PadronNro",
                       -1, &stmt, nullptr);
    const std::string agent = "S-1";
    // SQLITE_STATIC is enough because agent outlives every step, and the statement is finalized
    // before the function returns.
    sqlite3_bind_text(stmt, 1, agent.data(), static_cast<int>(agent.size()), SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++s.rows;
        s.numbers += sqlite3_column_int64(stmt, 0);
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        s.text += std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))).size();
        s.money += sqlite3_column_int64(stmt, 2);
    }
    sqlite3_finalize(stmt);
    return s;
}


// Each iteration runs both walks. Both must see kRows rows and equal totals in every field, or the
// run is marked as an error.
void BM_SeekAndWalk100k(benchmark::State& state) {
    Database& db = *walkFile().db;
    bench::Ratio ratio("recordset", "select");
    for (auto _ : state) {
        WalkSum a, b;
        ratio.program(state, [&] { a = walkRecordset(db); });
        ratio.raw([&] { b = walkSelect(db); });
        if (a.rows != kRows || a.rows != b.rows || a.numbers != b.numbers || a.money != b.money || a.text != b.text)
            state.SkipWithError("the walks read different rows");
    }
    ratio.report(state, "recordset seek + walk of three fields / SELECT of them through the same index (target < 1.2)");
}
BENCHMARK(BM_SeekAndWalk100k)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// When ownTransaction is true, no Transaction is made, so each update stands alone; this is the
// per-row cost counted separately at the benchmark. The street, door, floor, unit and office
// fields are not set here.
void insertRecordset(Database& db, int first, int count, bool ownTransaction) {
    Recordset rs(db, "PADRON", "IPADRON", Recordset::Mode::ReadWrite);
    std::unique_ptr<Transaction> tx;
    if (!ownTransaction)
        tx = std::make_unique<Transaction>(db);
    for (int i = first; i < first + count; ++i) {
        if (rs.addNew() != WriteResult::Done)
            throw std::runtime_error(rs.lastError());
        rs.setInt("PadronNro", i);
        rs.setText("MaeAgente", "S-1");
        rs.setText("PadronNomCont", "CONTRIBUYENTE " + std::to_string(i));
        rs.setInt("PadronTipo", 1);
        rs.setMoney("PadronCuitCont", Money::fromUnits(20000000000LL + i));
        rs.setInt("PadronLocCod", 1);
        if (rs.update() != WriteResult::Done)
            throw std::runtime_error(rs.lastError());
    }
    if (tx && !tx->commit())
        throw std::runtime_error(db.lastError());
}

// BEGIN IMMEDIATE takes the write lock at the start. One prepared statement is bound, stepped and
// reset for each row, and the columns the recordset loop leaves unset get fixed '' and 0 in the
// SQL.
void insertRaw(Database& db, int first, int count) {
    sqlite3* h = db.handle();
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO PADRON (PadronNro, MaeAgente, PadronNomCont, PadronTipo, PadronCuitCont, "
                       "PadronCalleCont, PadronPuertaCont, PadronPisoCont, PadronDptoCont, PadronOficCont, PadronLocCod) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, '', 0, '', '', '', ?6)",
                       -1, &stmt, nullptr);
    for (int i = first; i < first + count; ++i) {
        const std::string name = "CONTRIBUYENTE " + std::to_string(i);
        sqlite3_bind_int64(stmt, 1, i);
        sqlite3_bind_text(stmt, 2, "S-1", 3, SQLITE_STATIC);
        // SQLITE_TRANSIENT makes SQLite copy the name, because the string is destroyed at the end
        // of each loop pass. The constant agent can stay static.
        sqlite3_bind_text(stmt, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 4, 1);
        // The CUIT is stored as its number times 10000, the same scale walkFile writes.
        sqlite3_bind_int64(stmt, 5, (20000000000LL + i) * 10000);
        sqlite3_bind_int64(stmt, 6, 1);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(h));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// The 200 single-transaction rows are numbered kInserts + 1 to kInserts + 200, so they never
// collide with the raw loop's rows 1 to kInserts still in the table. Their time is kept out of the
// ratio.
void BM_Insert10kUnderOneGuard(benchmark::State& state) {
    File file("insert.db");
    Database& db = *file.db;
    constexpr int kSingles = 200;
    bench::Ratio ratio("recordset", "raw");
    double singleTotal = 0;
    for (auto _ : state) {
        // Emptying the table first also removes the previous iteration's single rows.
        db.exec("DELETE FROM PADRON");
        ratio.program(state, [&] { insertRecordset(db, 1, kInserts, false); });
        db.exec("DELETE FROM PADRON");
        ratio.raw([&] { insertRaw(db, 1, kInserts); });
        singleTotal += bench::Ratio::time([&] { insertRecordset(db, kInserts + 1, kSingles, true); });
    }
    const auto n = static_cast<double>(state.iterations());
    // The total in seconds is averaged per iteration and per row, then given in microseconds. For
    // example, 0.5 s over 5 iterations is 0.5 / 5 / 200 * 1e6 = 500 µs a row.
    state.counters["own_txn_us_per_row"] = singleTotal / n / kSingles * 1e6;
    ratio.report(state, "recordset / raw insert loop, 10 000 rows under one guard (target < 1.3)");
}
BENCHMARK(BM_Insert10kUnderOneGuard)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
