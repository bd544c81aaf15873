// The new-deed editor with 50 000 taxpayers, 60 000 headers and 180 000 lines: its opening
// (taxpayer list by name, number proposal, the deed's lines) against those raw reads, and the
// save of a 30-line deed (header update from its lines) against a raw count and update.
// Targets: the opening within 3 times its reads, the save within twice the raw work.
#include "common/Dialogs.h"
#include "db/Pinicio.h"
#include "db/Schema.h"
#include "deed_entry/ui/DeedEditor.h"
#include "deeds/DeedHeader.h"
#include "shell/AppEnv.h"
#include "shell/Frame.h"
#include "support/Ratio.h"
#include "support/RawSql.h"

#include <stdexcept>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace tarvi;

// The seed data hold 50 000 taxpayers and 60 000 headers with 3 lines each, plus the saved deed
// with its 30 lines.
constexpr int kTaxpayers = 50000;
constexpr int kHeaders = 60000;
constexpr int kLinesPerDeed = 3;
constexpr int kSavedLines = 30;
// This is the statement of agent 'A-1', 2024, month 3, sequence 0, which the saved deed's header
// below belongs to.
const StatementKey kStatement{"A-1", 2024, 3, 0};
// This matches the header inserted with protocol 'B' and number 5 in 2024, and the literal keys in
// RawCountAndUpdate.
const DeedKey kSaved{"A-1", "B", 5, 2024, 0, 0};

struct DataFile {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    NullStatus status;
    // The file is opened with the program's password, given the shipped schema, and upgraded by
    // PINICIO before any seed rows are written.
    DataFile() {
        auto opened = db::Database::open(dir.filePath("GX_DATA.MDB").toStdString(), db::DatabasePassword(), true);
        db = std::move(opened.db);
        db::CreateShippedSchema(*db);
        Context ctx{*db, dialogs, status};
        if (!PINICIO(ctx).ok())
            throw std::runtime_error("bench upgrade");
        db->invalidateSchema();
        db->exec("BEGIN");
        std::vector<std::vector<db::Value>> none;
        // i * 7919 % kTaxpayers sets name order apart from number order. Because 7919 is prime and
        // shares no factor with 50 000, the names are all distinct: i = 1 gives 'CONTRIBUYENTE
        // 7919', and i = 50000 gives 'CONTRIBUYENTE 0'.
        for (int i = 1; i <= kTaxpayers; ++i)
            db->query("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronCuitCont) VALUES (?, ?, ?)",
                      {db::Value{std::int64_t{i}}, db::Value{"CONTRIBUYENTE " + std::to_string(i * 7919 % kTaxpayers)},
                       db::Value{std::int64_t{20000000000} * 10000 + i}},
                      none);
        for (int i = 0; i < kHeaders; ++i) {
            const std::int64_t month = i % 12 + 1;
            db->query("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, "
                      "DecMes, DecSec) VALUES ('A-1', 'A', ?, ?, 0, 0, ?, ?, 0)",
                      {db::Value{std::int64_t{i % 20000 + 1}}, db::Value{std::int64_t{2022 + i / 20000}},
                       db::Value{std::int64_t{2022 + i / 20000}}, db::Value{month}},
                      none);
            for (int l = 1; l <= kLinesPerDeed; ++l)
                db->query("INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                          "PCabEsSec, PDetImpSel, PDetPercibe) VALUES (?, 'A-1', 'A', ?, ?, 0, 0, 100000, 'S')",
                          {db::Value{std::int64_t{l}}, db::Value{std::int64_t{i % 20000 + 1}},
                           db::Value{std::int64_t{2022 + i / 20000}}},
                          none);
        }
        // Protocol 'B' keeps the saved deed apart from the 'A' headers, so its 30 lines are the
        // only ones under its key.
        db->query("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, "
                  "DecMes, DecSec) VALUES ('A-1', 'B', 5, 2024, 0, 0, 2024, 3, 0)",
                  {}, none);
        for (int l = 1; l <= kSavedLines; ++l)
            db->query("INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                      "PCabEsSec, PDetImpSel, PDetPercibe) VALUES (?, 'A-1', 'B', 5, 2024, 0, 0, 100000, 'S')",
                      {db::Value{std::int64_t{l}}}, none);
        db->exec("COMMIT");
        // The inserts' results are not checked one by one, so this count, 60000 * 3 + 30 = 180030,
        // is the check that the data were written. A mismatch ends the program.
        std::vector<std::vector<db::Value>> count;
        db->query("SELECT count(*) FROM PERDETA", {}, count);
        if (count.empty() || std::get<std::int64_t>(count[0][0]) != kHeaders * kLinesPerDeed + kSavedLines) {
            std::fprintf(stderr, "the benchmark data were not written: %s\n", db->lastError().c_str());
            std::exit(1);
        }
    }
};

// The data are built once on first use and shared by both benchmarks. The save rewrites only the
// kSaved header, never the lines the opening reads.
DataFile& Data() {
    static DataFile d;
    return d;
}

// The editor's reads by hand: the taxpayers by name, the protocol's highest number, the deed's lines.
void RawOpeningReads(db::Database& db, std::int64_t& sum) {
    // The statics are prepared once, on the first call's handle, and reused on every later call.
    static bench::Prepared names(db.handle(), "SELECT PadronNomCont, PadronNro FROM PADRON INDEXED BY IPADRONUS1 "
                                              "ORDER BY PadronNomCont");
    static bench::Prepared top(db.handle(), "SELECT PCabEsNro FROM PERCABE INDEXED BY IPERCABUSU1 WHERE MaeAgente = "
                                            "'A-1' AND PCabEsPro = 'A' AND PCabEsAno = 2024 ORDER BY PCabEsNro DESC "
                                            "LIMIT 1");
    static bench::Prepared lines(db.handle(), "SELECT * FROM PERDETA INDEXED BY IPERDETA1 WHERE MaeAgente = 'A-1' AND "
                                              "PCabEsPro = 'A' AND PCabEsNro = ?1 AND PCabEsAno = 2024 AND "
                                              "PCabEsBis = 0");
    names.readAll(sum);
    std::int64_t number = 0;
    // The highest 'A' number in 2024 is 20000, so the lines read are that deed's three. With no
    // row, number stays 0 and the line read finds nothing.
    if (top.step())
        number = sqlite3_column_int64(top.get(), 0);
    top.reset();
    lines.bind(1, number).readAll(sum);
}

// The form closes itself through a zero-delay timer queued before each opening. The timer runs
// when the event loop next turns, and does nothing if no form of that name is loaded.
void BM_EditorOpening(benchmark::State& state) {
    auto& d = Data();
    shell::Frame frame;
    shell::AppEnv env(*d.db, d.dialogs, frame);
    frame.show();
    bench::Ratio ratio("opening", "raw_reads");
    std::int64_t sum = 0;
    for (auto _ : state) {
        ratio.program(state, [&] {
            QTimer::singleShot(0, [] {
                if (auto* f = shell::FormBase::loaded(QString::fromLatin1(deed_entry::WNUEVAPERCEPCION::kName)))
                    f->closeForFrame();
            });
            // A copy is passed, so kStatement stays the same for later iterations whatever the
            // call does to its argument.
            StatementKey s = kStatement;
            deed_entry::WNUEVAPERCEPCION::GXObjDsp(s);
        });
        ratio.raw([&] { RawOpeningReads(*d.db, sum); });
    }
    benchmark::DoNotOptimize(sum);
    ratio.report(state, "new-deed editor opening / its raw reads (target < 3)");
}
BENCHMARK(BM_EditorOpening)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the save does: count and total the stored lines, read the statement's presented flag,
// write the header.
void RawCountAndUpdate(db::Database& db) {
    std::vector<std::vector<db::Value>> count, presented, none;
    db.exec("BEGIN");
    db.query("SELECT sum(PDetNro > 0), sum(CASE WHEN rtrim(PDetPercibe) = 'S' THEN PDetImpSel ELSE 0 END) "
             "FROM PERDETA WHERE MaeAgente = 'A-1' AND PCabEsPro = 'B' AND PCabEsNro = 5 AND "
             "PCabEsAno = 2024 AND PCabEsBis = 0 AND PCabEsSec = 0",
             {}, count);
    db.query("SELECT DecPresentada FROM DECLARA WHERE MaeAgente = 'A-1' AND DecAno = 2024 AND DecMes = 3 AND "
             "DecSec = 0",
             {}, presented);
    db.query("UPDATE PERCABE SET PCabCantOper = ?, PCabTotalSel = ? WHERE MaeAgente = 'A-1' AND "
             "PCabEsPro = 'B' AND PCabEsNro = 5 AND PCabEsAno = 2024 AND PCabEsBis = 0 AND PCabEsSec = 0",
             {count.empty() ? db::Value{std::int64_t{0}} : count[0][0],
              count.empty() ? db::Value{std::int64_t{0}} : count[0][1]},
             none);
    db.exec("COMMIT");
}

// Each iteration saves the same header of kSaved from its 30 stored lines, so the work is the same
// every time.
void BM_HeaderSave(benchmark::State& state) {
    auto& d = Data();
    Context ctx{*d.db, d.dialogs, d.status};
    bench::Ratio ratio("save", "raw");
    for (auto _ : state) {
        ratio.program(state, [&] {
            const auto up = deeds::PACTUALCABECERA(ctx, kSaved, Date(2024, 3, 5), 20111111112, "CONTRIBUYENTE", 4, 0);
            benchmark::DoNotOptimize(up.lines);
        });
        ratio.raw([&] { RawCountAndUpdate(*d.db); });
    }
    ratio.report(state, "header save of a 30-line deed / raw count and update (target < 2)");
}
BENCHMARK(BM_HeaderSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
