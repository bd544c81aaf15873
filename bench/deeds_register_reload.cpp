// Reload of the deed register of a 2 000-deed statement, for an agent with 60 000 deed
// headers, against a raw SELECT of the same rows in deed-key order. The reload should cost at
// most three SELECTs.
#include "common/Dialogs.h"
#include "db/Pinicio.h"
#include "db/Schema.h"
#include "deeds/ui/WOPERACIONES.h"
#include "shell/AppEnv.h"
#include "shell/Frame.h"

#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace tarvi;

constexpr int kHeaders = 60000;
constexpr int kStatementDeeds = 2000;
const StatementKey kStatement{"A-1", 2024, 3, 0};

struct DataFile {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    DataFile() {
        auto opened = db::Database::open(dir.filePath("GX_DATA.MDB").toStdString(), db::DatabasePassword(), true);
        db = std::move(opened.db);
        db::CreateShippedSchema(*db);
        // The current schema: the start-up upgrade adds the sequence and later fields.
        ScriptedDialogs dialogs;
        NullStatus status;
        Context ctx{*db, dialogs, status};
        PINICIO(ctx);
        db->invalidateSchema();
        db->exec("BEGIN");
        std::vector<std::vector<db::Value>> none;
        db->query("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec) VALUES ('A-1', 2024, 3, 0)", {}, none);
        for (int i = 1; i <= kHeaders; ++i) {
            // Every 30th deed belongs to the statement; the others to 29 other periods.
            const bool ours = i % (kHeaders / kStatementDeeds) == 0;
            const std::int64_t month = ours ? 3 : 1 + i % 12;
            const std::int64_t year = ours ? 2024 : 2000 + i % 20;
            if (!db->query("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
                      "DecAno, DecMes, DecSec, PCabTotalSel, PCabPadNom, PCabBoleta, PCabAnula) "
                      "VALUES ('A-1', ?, ?, 2024, 0, 0, ?, ?, 0, ?, 'PAGADOR DE LA ESCRITURA', ?, ?)",
                      {db::Value{std::string(i % 3 ? "A" : "B")}, db::Value{std::int64_t{kHeaders - i}},
                       db::Value{year}, db::Value{month}, db::Value{std::int64_t{i} * 10000},
                       db::Value{std::int64_t{i % 7}}, db::Value{std::string(i % 11 ? "" : "S")}},
                      none))
                std::fprintf(stderr, "%s\n", db->lastError().c_str());
        }
        db->exec("COMMIT");
        std::vector<std::vector<db::Value>> count;
        db->query("SELECT count(*) FROM PERCABE WHERE DecMes = 3 AND DecAno = 2024", {}, count);
        if (count.empty() || std::get<std::int64_t>(count[0][0]) != kStatementDeeds) {
            std::fprintf(stderr, "the benchmark data were not written: %s\n", db->lastError().c_str());
            std::exit(1);
        }
    }
};

DataFile& Data() {
    static DataFile data;
    return data;
}

void RawSelect(benchmark::State& state) {
    auto& d = Data();
    for (auto _ : state) {
        std::vector<std::vector<db::Value>> rows;
        d.db->query("SELECT * FROM PERCABE WHERE MaeAgente = ? AND DecAno = ? AND DecMes = ? AND DecSec = ? "
                    "ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec",
                    {db::Value{kStatement.agent}, db::Value{std::int64_t{2024}}, db::Value{std::int64_t{3}},
                     db::Value{std::int64_t{0}}},
                    rows);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kStatementDeeds);
}

void RegisterReload(benchmark::State& state) {
    auto& d = Data();
    ScriptedDialogs dialogs;
    shell::Frame frame;
    shell::AppEnv env(*d.db, dialogs, frame);
    QTimer::singleShot(0, [&state] {
        auto* f = qobject_cast<deeds::WOPERACIONES*>(shell::FormBase::loaded(deeds::WOPERACIONES::kName));
        if (!f)
            return;
        for (auto _ : state)
            f->reloadFromTop();
        f->closeForFrame();
    });
    int mode = 0;
    StatementKey key = kStatement;
    deeds::WOPERACIONES::GXObjDsp(mode, key);
    state.SetItemsProcessed(state.iterations() * kStatementDeeds);
}

BENCHMARK(RawSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(RegisterReload)->Unit(benchmark::kMillisecond);

}  // namespace
