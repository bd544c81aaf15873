// Start-up on a year's worth of data: open the data file and run the start-up upgrade
// on a file holding 60 000 deeds and 120 000 operation lines. Target: well under a second.
#include "db/DataFile.h"
#include "db/Pinicio.h"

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
        PINICIO(ctx);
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

void BM_OpenAndUpgrade(benchmark::State& state) {
    static Fixture fixture;
    for (auto _ : state) {
        auto r = db::OpenDataFile(fixture.folder);
        if (!r.db) {
            state.SkipWithError(r.message.c_str());
            return;
        }
        ScriptedDialogs dialogs;
        NullStatus status;
        Context ctx{*r.db, dialogs, status};
        PINICIO(ctx);
        benchmark::DoNotOptimize(ReadSystemVersion(*r.db));
    }
}
BENCHMARK(BM_OpenAndUpgrade)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
