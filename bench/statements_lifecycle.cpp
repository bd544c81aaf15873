// Statement and deed procedures on one agent with 60 000 deed headers and 180 000 operation
// lines (30 statements of 2 000 deeds, three lines each):
// - PACTUALDECLARA of one statement against a raw aggregate SELECT of the same figures (and
//   with a changed row, the UPDATE too); target: within twice the raw figure.
// - PGENERARECTIF of one statement (2 000 deeds, 6 000 lines, 200 parcel groups with a parcel
//   each) against a raw INSERT ... SELECT of the same rows in one transaction; target: within
//   twice the raw figure.
// - PELIMINAESCRITURA and PELIMINADETALLE against raw deletes of the same rows by their keys,
//   on the big file and on a file with 1/30 of the rows; target: within twice the raw
//   deletes and the same time on both files (it must not grow with PERDETA).
// The rows a benchmark adds or deletes are taken away or put back by their indexes between
// iterations, outside the measured time, so every repetition starts from the same file.
#include "common/Dialogs.h"
#include "db/Database.h"
#include "db/Pinicio.h"
#include "db/Schema.h"
#include "db/DeedRecords.h"
#include "db/ParcelRecords.h"
#include "deeds/DeedDeletion.h"
#include "statements/Rectification.h"
#include "statements/StatementTotals.h"
#include "support/Ratio.h"
#include "support/RawSql.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <string>

using namespace tarvi;

namespace {

// The deed count per statement also appears as the literal 2000 in fill's SQL and as the deed
// range 30001 to 32000 in dropRectification. Changing this constant alone breaks the statement
// arithmetic and the rectification checks.
constexpr int kDeedsPerStatement = 2000;

// dir is declared first so the file path exists before db opens it, and it is destroyed last. ctx
// is declared after db, dialogs and status because the Context is built from them, so it is
// destroyed before they are.
struct File {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    NullStatus status;
    std::unique_ptr<Context> ctx;
    // The number of monthly statements the file holds: 30 for the big file and 1 for the small
    // one.
    int statements = 0;

    // Setup order: open the encrypted file, create the schema, build the context, run PINICIO,
    // invalidate the schema, then insert the rows. Any failure before fill throws, so a benchmark
    // never runs on a half-built file.
    explicit File(int statementCount) : statements(statementCount) {
        auto r = db::Database::open(dir.filePath("GX_DATA.MDB").toStdString(), "bench-key", true);
        if (!r.db || !db::CreateShippedSchema(*r.db))
            throw std::runtime_error("bench file");
        db = std::move(r.db);
        ctx = std::make_unique<Context>(Context{*db, dialogs, status});
        if (!PINICIO(*ctx).ok())
            throw std::runtime_error("bench upgrade");
        db->invalidateSchema();
        fill();
    }

    // Throws with the database error followed by the statement text, so a failing setup or restore
    // stops the run instead of leaving the file changed.
    void run(const std::string& sql) {
        if (!db->exec(sql))
            throw std::runtime_error(db->lastError() + "\n" + sql);
    }

    // Deed i of statement s = (i - 1) / 2000: year 2020 + s / 12, month s % 12 + 1. Every
    // fourth deed is annulled, every third has a paid slip, every fifth a certificate (of which
    // every other one annulled).
    void fill() {
        // The total number of deeds: 30 × 2000 = 60 000 on the big file and 2000 on the small one.
        const std::string n = std::to_string(statements * kDeedsPerStatement);
        // This shared prefix numbers deeds 1..n and derives each deed's statement. For example, i
        // = 30001 gives s = 15, so y = 2020 + 1 = 2021 and m = 15 % 12 + 1 = 4, the first deed of
        // kStatement.
        const std::string deed = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                                 "), d AS (SELECT i, 2020 + ((i - 1) / 2000) / 12 AS y, ((i - 1) / 2000) % 12 + 1 "
                                 "AS m FROM n) ";
        // All the rows go into one transaction, committed at the end of fill.
        db::Transaction tx(*db);
        // Inserts one DECLARA row with sequence 0 for each k from 0 to statements − 1. For
        // example, k = 13 gives 2021, month 2.
        run("WITH RECURSIVE s(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM s WHERE k < " +
            std::to_string(statements - 1) +
            ") INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec) SELECT '7', 2020 + k / 12, k % 12 + 1, 0 "
            "FROM s");
        // Inserts one header per deed. PCabEsNro = i keeps deed numbers unique even though every
        // seventh deed uses prefix 'B'. Each header records 3 operations and a total of i × 10000
        // + 1234. The certificate number is i when i is a multiple of 5, and 0 otherwise.
        run(deed +
            "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, DecMes, "
            "DecSec, PCabFecha, PCabMes, PCabAno, PCabTotalSel, PCabCantOper, PCabAnula, PCabBolFPago, PCabNroCons, "
            "PCabAnoCons) SELECT '7', CASE WHEN i % 7 = 0 THEN 'B' ELSE 'A' END, i, y, 0, 0, y, m, 0, "
            "printf('%04d-%02d-10', y, m), m, y, i * 10000 + 1234, 3, CASE WHEN i % 4 = 0 THEN 'S' ELSE '' END, "
            "CASE WHEN i % 3 = 0 THEN printf('%04d-%02d-12', y, m) ELSE NULL END, CASE WHEN i % 5 = 0 THEN i ELSE 0 "
            "END, y FROM d");
        // Inserts one certificate for every fifth deed, with ConstaNro = i and ConstaAno = y to
        // match the header's PCabNroCons and PCabAnoCons. ConstaAnu is (i / 5) % 2, so i = 5 gives
        // 1 and i = 10 gives 0.
        run(deed + "INSERT INTO CONSTANCIA (MaeAgente, ConstaAno, ConstaNro, PCabEsPro, PCabEsNro, PCabEsAno, "
                   "PCabEsBis, PCabEsSec, ConstaAnu) SELECT '7', y, i, CASE WHEN i % 7 = 0 THEN 'B' ELSE 'A' END, "
                   "i, y, 0, 0, (i / 5) % 2 FROM d WHERE i % 5 = 0");
        run(deed + ", l(k) AS (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) "
                   "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
                   "PDetOperaNro, PDetOperaDesc, PDetImpSel, PDetPercibe, PDetBImp) SELECT k, '7', CASE WHEN i % 7 "
                   "= 0 THEN 'B' ELSE 'A' END, i, y, 0, 0, k, 'OPERACION ' || k, 20000, 'S', 1000000 FROM d, l");
        // Every tenth deed gets group 1 for operation 1. Since every deed has a line with
        // operation 1, each group qualifies for rectification: 200 per statement.
        run(deed + "INSERT INTO PERPADRON (PPadNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                   "PCabEsSec, PPadOperaNro) SELECT 1, '7', CASE WHEN i % 7 = 0 THEN 'B' ELSE 'A' END, i, y, 0, 0, "
                   "1 FROM d WHERE i % 10 = 0");
        run(deed + "INSERT INTO PERPADRON1 (PPadNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                   "PCabEsSec, PPadLin, PPadPadLet, PPadTInmue, PPadImporte) SELECT 1, '7', CASE WHEN i % 7 = 0 "
                   "THEN 'B' ELSE 'A' END, i, y, 0, 0, 1, 'A', 'U', 1000000 FROM d WHERE i % 10 = 0");
        tx.commit();
    }
};

// A function-local static, so the big file is built on first use and shared by every benchmark
// that uses it. Any rows a benchmark changes must be put back for the ones that follow.
File& bigFile() {
    static File f(30);
    return f;
}
// One statement, 2020/1, with deeds 1 to 2000. Deed 1000 exists here as well as on the big file.
File& smallFile() {
    static File f(1);
    return f;
}

// The middle statement of the big file: 2021, April (deeds 30 001 to 32 000).
const StatementKey kStatement{"7", 2021, 4, 0};

// Reads the statement's figures in one pass over IPERCABE1. Deeds without a certificate have
// PCabNroCons 0, which no ConstaNro matches, so the LEFT JOIN yields NULLs for them. NULLIF keeps
// those zeros out of MIN. MIN and MAX of prefix plus zero-padded number give the first and last
// deed.
const char* kRawAggregate =
    "SELECT COUNT(*), SUM(c.ConstaAnu = 1), SUM(p.PCabAnula = 'S'), SUM(p.PCabBolFPago IS NOT NULL), "
    "SUM(CASE WHEN p.PCabBolFPago IS NOT NULL THEN p.PCabTotalSel END), SUM(CASE WHEN p.PCabAnula <> 'S' THEN "
    "p.PCabTotalSel END), SUM(p.PCabNroCons > 0), MIN(NULLIF(p.PCabNroCons, 0)), MAX(p.PCabNroCons), "
    "MIN(p.PCabEsPro || printf('%010d', p.PCabEsNro)), MAX(p.PCabEsPro || printf('%010d', p.PCabEsNro)) "
    "FROM PERCABE p INDEXED BY IPERCABE1 LEFT JOIN CONSTANCIA c ON c.MaeAgente = p.MaeAgente AND "
    "c.ConstaAno = p.PCabAnoCons AND c.ConstaNro = p.PCabNroCons WHERE p.MaeAgente = '7' AND p.DecAno = 2021 AND "
    "p.DecMes = 4 AND p.DecSec = 0";

// Each iteration times PACTUALDECLARA on 2021/4 and then the raw aggregate. Nothing in this loop
// changes DECLARA between runs.
void BM_PACTUALDECLARA(benchmark::State& state) {
    File& f = bigFile();
    // Prepared before the loop, so the statement is compiled outside the iterations.
    bench::Prepared aggregate(f.db->handle(), kRawAggregate);
    bench::Ratio ratio("pactualdeclara", "raw_aggregate");
    std::int64_t sum = 0;
    for (auto _ : state) {
        db::RecordOutcome done = db::RecordOutcome::Failed;
        ratio.program(state, [&] { done = statements::PACTUALDECLARA(*f.ctx, kStatement); });
        ratio.raw([&] { aggregate.readAll(sum); });
        // The outcome is checked only after both sides have run, so a failed iteration still
        // measured both.
        if (done != db::RecordOutcome::Done)
            state.SkipWithError("PACTUALDECLARA failed");
    }
    // Keeps the figures read into sum observable, so the raw reads count as used.
    benchmark::DoNotOptimize(sum);
    ratio.report(state, "PACTUALDECLARA, totals unchanged / raw aggregate SELECT (target < 2)");
}
BENCHMARK(BM_PACTUALDECLARA)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with a changed row every time, so the write and its commit are paid on both sides.
void BM_PACTUALDECLARA_Changed(benchmark::State& state) {
    File& f = bigFile();
    sqlite3* h = f.db->handle();
    bench::Prepared aggregate(h, kRawAggregate);
    bench::Prepared update(h, "UPDATE DECLARA SET DecCantEsc = ?1 WHERE MaeAgente = '7' AND DecAno = 2021 AND "
                              "DecMes = 4 AND DecSec = 0");
    bench::Ratio ratio("pactualdeclara", "raw_aggregate_update");
    // Has no DecSec condition, so it marks every sequence of 2021/4. It runs outside both timed
    // blocks, so each side finds a count that differs and must write.
    const char* changeRow = "UPDATE DECLARA SET DecCantEsc = -1 WHERE MaeAgente = '7' AND DecAno = 2021 AND DecMes = 4";
    for (auto _ : state) {
        f.run(changeRow);
        db::RecordOutcome done = db::RecordOutcome::Failed;
        ratio.program(state, [&] { done = statements::PACTUALDECLARA(*f.ctx, kStatement); });
        // Reset again so the raw side also writes a changed row.
        f.run(changeRow);
        ratio.raw([&] {
            // BEGIN IMMEDIATE takes the write lock before the SELECT. count is the first column,
            // COUNT(*), which is 2000 here. If step returns no row, count stays 0.
            bench::Exec(h, "BEGIN IMMEDIATE");
            std::int64_t count = 0;
            if (aggregate.step())
                count = sqlite3_column_int64(aggregate.get(), 0);
            // Resetting both statements lets them step again in the next iteration.
            aggregate.reset();
            update.bind(1, count).step();
            update.reset();
            bench::Exec(h, "COMMIT");
        });
        if (done != db::RecordOutcome::Done)
            state.SkipWithError("PACTUALDECLARA failed");
    }
    ratio.report(state, "PACTUALDECLARA, totals changed / raw aggregate SELECT and UPDATE (target < 2)");
}
BENCHMARK(BM_PACTUALDECLARA_Changed)->UseManualTime()->Unit(benchmark::kMillisecond);

// Takes the rectification away again through the statement's indexes.
void dropRectification(File& f) {
    // The rectification's rows have sequence 1 and deed numbers 30001 to 32000 under either
    // prefix. The child tables are deleted first, then the headers of DecSec 1, then the DECLARA
    // row.
    const char* deeds = "MaeAgente = '7' AND PCabEsPro IN ('A', 'B') AND PCabEsNro BETWEEN 30001 AND 32000 AND "
                        "PCabEsSec = 1";
    for (const char* table : {"PERPADRON1", "PERPADRON", "PERDETA"})
        f.run(std::string("DELETE FROM ") + table + " WHERE " + deeds);
    f.run("DELETE FROM PERCABE WHERE MaeAgente = '7' AND DecAno = 2021 AND DecMes = 4 AND DecSec = 1");
    f.run("DELETE FROM DECLARA WHERE MaeAgente = '7' AND DecAno = 2021 AND DecMes = 4 AND DecSec = 1");
}

// INSERT ... SELECT of every mapped column, the sequence fields given the new sequence.
template <class R>
std::string copySql(const db::RecordMap<R>& map, const char* alias, const std::string& from) {
    // Both lists follow map.fields() in the same order. For example, fields MaeAgente and
    // PCabEsSec with alias p give "INSERT INTO T (MaeAgente, PCabEsSec) SELECT p.MaeAgente, 1
    // ...".
    std::string into, select;
    for (const auto& field : map.fields()) {
        const std::string name = field.name;
        into += (into.empty() ? "" : ", ") + name;
        const bool sequence = name == "PCabEsSec" || name == "DecSec";
        select += (select.empty() ? "" : ", ") + (sequence ? std::string("1") : std::string(alias) + "." + name);
    }
    return "INSERT INTO " + std::string(map.table()) + " (" + into + ") SELECT " + select + " " + from;
}

void BM_PGENERARECTIF(benchmark::State& state) {
    File& f = bigFile();
    // Copies the 2000 headers of 2021/4 sequence 0. copySql turns both PCabEsSec and DecSec into
    // 1, so the copies belong to DECLARA sequence 1.
    const std::string copyPercabe = copySql(db::PercabeMap(), "p",
        "FROM PERCABE p INDEXED BY IPERCABE1 WHERE p.MaeAgente = '7' AND p.DecAno = 2021 AND p.DecMes = 4 AND "
        "p.DecSec = 0");
    // Lines are matched to their header on all six key columns: 6000 rows.
    const std::string copyPerdeta = copySql(db::PerdetaMap(), "d",
        "FROM PERCABE p INDEXED BY IPERCABE1 JOIN PERDETA d INDEXED BY IPERDETA1 ON d.MaeAgente = p.MaeAgente AND "
        "d.PCabEsPro = p.PCabEsPro AND d.PCabEsNro = p.PCabEsNro AND d.PCabEsAno = p.PCabEsAno AND "
        "d.PCabEsBis = p.PCabEsBis AND d.PCabEsSec = p.PCabEsSec WHERE p.MaeAgente = '7' AND p.DecAno = 2021 AND "
        "p.DecMes = 4 AND p.DecSec = 0");
    // The groups of a code some line of the deed has, and their parcels.
    const std::string deedOfRow =
        "JOIN PERCABE p INDEXED BY IPERCABE1 ON x.MaeAgente = p.MaeAgente AND x.PCabEsPro = p.PCabEsPro AND "
        "x.PCabEsNro = p.PCabEsNro AND x.PCabEsAno = p.PCabEsAno AND x.PCabEsBis = p.PCabEsBis AND "
        "x.PCabEsSec = p.PCabEsSec WHERE p.MaeAgente = '7' AND p.DecAno = 2021 AND p.DecMes = 4 AND p.DecSec = 0";
    // Keeps a group only if its operation number is the operation of some line of the same deed.
    const std::string ofALine =
        " AND EXISTS (SELECT 1 FROM PERDETA d WHERE d.MaeAgente = g.MaeAgente AND d.PCabEsPro = g.PCabEsPro AND "
        "d.PCabEsNro = g.PCabEsNro AND d.PCabEsAno = g.PCabEsAno AND d.PCabEsBis = g.PCabEsBis AND "
        "d.PCabEsSec = g.PCabEsSec AND d.PDetOperaNro = g.PPadOperaNro)";
    // The EXISTS on the same rowid applies the line condition to the group being copied.
    const std::string copyGroups = copySql(db::PerpadronMap(), "x", "FROM PERPADRON x " + deedOfRow +
        " AND EXISTS (SELECT 1 FROM PERPADRON g WHERE g.rowid = x.rowid" + ofALine + ")");
    // Copies a parcel when its group, matched by number and deed key, passes the line condition:
    // 200 rows here.
    const std::string copyParcels = copySql(db::Perpadron1Map(), "x", "FROM PERPADRON1 x " + deedOfRow +
        " AND EXISTS (SELECT 1 FROM PERPADRON g WHERE g.PPadNro = x.PPadNro AND g.MaeAgente = x.MaeAgente AND "
        "g.PCabEsPro = x.PCabEsPro AND g.PCabEsNro = x.PCabEsNro AND g.PCabEsAno = x.PCabEsAno AND "
        "g.PCabEsBis = x.PCabEsBis AND g.PCabEsSec = x.PCabEsSec" + ofALine + ")");
    bench::Ratio ratio("pgenerarectif", "raw_insert_select");
    for (auto _ : state) {
        statements::Rectification r;
        // Generates sequence 1 of 2021/4. The checks expect 2000 deeds, plus 2000 / 10 = 200
        // groups and 200 parcels, as fill built them.
        ratio.program(state, [&] { r = statements::PGENERARECTIF(*f.ctx, {"7", 2021, 4, 1}, Date(2021, 5, 15)); });
        if (r.outcome != db::RecordOutcome::Done || r.deeds != kDeedsPerStatement ||
            r.groups != kDeedsPerStatement / 10 || r.parcels != kDeedsPerStatement / 10)
            state.SkipWithError("PGENERARECTIF failed");
        // Removed after each side, so both the program and the raw copy start from a file without
        // sequence 1.
        dropRectification(f);
        ratio.raw([&] {
            // The DECLARA row goes in first, then the four copies, all in one transaction.
            db::Transaction tx(*f.db);
            f.run("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec) VALUES ('7', 2021, 4, 1)");
            f.run(copyPercabe);
            f.run(copyPerdeta);
            f.run(copyGroups);
            f.run(copyParcels);
            tx.commit();
        });
        dropRectification(f);
    }
    ratio.report(state, "PGENERARECTIF of 2 000 deeds / raw INSERT ... SELECT (target < 2)");
}
BENCHMARK(BM_PGENERARECTIF)->UseManualTime()->Unit(benchmark::kMillisecond);

// Deed 1000 (statement 2020/1, lines 1 to 3 and one parcel group) deleted, against the raw
// deletes of the same rows by their keys; its rows are put back, by their keys, after each.
const DeedKey kDeleted{"7", "A", 1000, 2020, 0, 0};
// Used in the WHERE of the saved copies, the restore and the raw deletes.
const std::string kDeletedKey =
    "MaeAgente = '7' AND PCabEsPro = 'A' AND PCabEsNro = 1000 AND PCabEsAno = 2020 AND PCabEsBis = 0 AND "
    "PCabEsSec = 0";

void restoreDeed(File& f) {
    for (const char* table : {"PERCABE", "PERDETA", "PERPADRON"}) {
        const std::string t = table;
        f.run("DELETE FROM " + t + " WHERE " + kDeletedKey);
        f.run("INSERT INTO " + t + " SELECT * FROM keep" + t);
    }
}

// The keep tables are TEMP and IF NOT EXISTS, and they hold the deed's header, three lines and
// group as they stand before the first iteration.
void deleteDeed(benchmark::State& state, File& f, bool wholeDeed) {
    for (const char* table : {"PERCABE", "PERDETA", "PERPADRON"})
        f.run(std::string("CREATE TEMP TABLE IF NOT EXISTS keep") + table + " AS SELECT * FROM " + table + " WHERE " +
              kDeletedKey);
    const std::string raw =
        wholeDeed ? "BEGIN IMMEDIATE; DELETE FROM PERDETA WHERE " + kDeletedKey + " AND PDetNro > 0; DELETE FROM "
                    "PERCABE WHERE " + kDeletedKey + "; DELETE FROM PERPADRON1 WHERE " + kDeletedKey +
                    " AND PPadLin > 0; DELETE FROM PERPADRON WHERE " + kDeletedKey + "; COMMIT"
                  : "BEGIN IMMEDIATE; DELETE FROM PERDETA WHERE " + kDeletedKey + " AND PDetNro = 1; SELECT count(*) "
                    "FROM PERDETA WHERE " + kDeletedKey + " AND PDetOperaNro = 1; DELETE FROM PERPADRON1 WHERE PPadNro "
                    "= 1 AND " + kDeletedKey + " AND PPadLin > 0; DELETE FROM PERPADRON WHERE PPadNro = 1 AND " +
                    kDeletedKey + "; COMMIT";
    bench::Ratio ratio("deletion", "raw_deletes");
    for (auto _ : state) {
        deeds::DeedRows r;
        ratio.program(state, [&] {
            r = wholeDeed ? deeds::PELIMINAESCRITURA(*f.ctx, kDeleted) : deeds::PELIMINADETALLE(*f.ctx, kDeleted, 1);
        });
        if (r.outcome != db::RecordOutcome::Done)
            state.SkipWithError("deletion failed");
        // Restored between the two sides and after them, so both delete the same rows.
        restoreDeed(f);
        ratio.raw([&] { bench::Exec(f.db->handle(), raw.c_str()); });
        restoreDeed(f);
    }
    // The saved copies are dropped after the loop.
    for (const char* table : {"PERCABE", "PERDETA", "PERPADRON"})
        f.run(std::string("DROP TABLE keep") + table);
    ratio.report(state, std::string(wholeDeed ? "PELIMINAESCRITURA" : "PELIMINADETALLE") +
                            " / raw deletes by key (target < 2, the same on both files)");
}

// range(0) picks the file: 0 for the small one, 1 for the big one. Both are registered so their
// times can be compared.
void BM_PELIMINAESCRITURA(benchmark::State& s) { deleteDeed(s, s.range(0) ? bigFile() : smallFile(), true); }
void BM_PELIMINADETALLE(benchmark::State& s) { deleteDeed(s, s.range(0) ? bigFile() : smallFile(), false); }
BENCHMARK(BM_PELIMINAESCRITURA)->ArgName("big")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PELIMINADETALLE)->ArgName("big")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
