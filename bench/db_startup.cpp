// Start-up on a year's worth of data: open the data file and run the start-up upgrade
// on a file holding 60 000 deeds and 120 000 operation lines, against the raw open of the same
// file (open, key, the key's proof and the journal mode). Target: well under a second.
#include "db/DataFile.h"
#include "db/Pinicio.h"
#include "support/Ratio.h"

#define SQLITE_HAS_CODEC 1  // declares sqlite3_key
#include <stdexcept>
#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace tarvi;

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/";
    Fixture() {
        auto r = db::OpenDataFile(folder);
        ScriptedDialogs dialogs;
        NullStatus status;
        Context ctx{*r.db, dialogs, status};
        if (!PINICIO(ctx).ok())
            throw std::runtime_error("bench upgrade");
        db::Database& d = *r.db;
        d.exec("BEGIN");
        d.exec(R"SQL(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)
            INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno,
                                 DecMes, DecSec, PCabFecha, PCabTotalSel, PCabBoleta)
            SELECT 'S-' || (i % 5), 'A', i, 2020 + i % 5, 0, 0, 2020 + i % 5, 1 + i % 12, 0, '2024-01-15',
                   i * 10000, i % 300 FROM n;
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120000)
            INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec,
                                 PDetOperaNro, PDetImpSel, PDetPercibe)
            SELECT 1 + i % 2, 'S-' || ((i / 2) % 5), 'A', i / 2 + 1, 2020 + (i / 2) % 5, 0, 0, 101, 50000, 'S'
            FROM n;)SQL");
        d.exec("COMMIT");
    }
};

// The engine's own open of the same file: what every start pays before the program's work.
bool RawOpen(const std::string& path) {
    sqlite3* h = nullptr;
    const std::string key = db::DatabasePassword();
    bool ok = sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_key(h, key.data(), static_cast<int>(key.size())) == SQLITE_OK &&
              sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

void BM_OpenAndUpgrade(benchmark::State& state) {
    static Fixture fixture;
    bench::Ratio ratio("start", "raw_open");
    for (auto _ : state) {
        bool opened = false;
        ratio.program(state, [&] {
            auto r = db::OpenDataFile(fixture.folder);
            if (!r.db)
                return;
            ScriptedDialogs dialogs;
            NullStatus status;
            Context ctx{*r.db, dialogs, status};
            if (!PINICIO(ctx).ok())
                throw std::runtime_error("bench upgrade");
            benchmark::DoNotOptimize(ReadSystemVersion(*r.db));
            opened = true;
        });
        bool rawOpened = false;
        ratio.raw([&] { rawOpened = RawOpen(fixture.folder + db::kDataFileName); });
        if (!opened || !rawOpened)
            state.SkipWithError("the data file did not open");
    }
    ratio.report(state, "open + PINICIO / raw open with the key (target: under 1 s)");
}
BENCHMARK(BM_OpenAndUpgrade)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
