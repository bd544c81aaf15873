// Load of the operations grid of a 50-line deed against a raw SELECT of the deed's lines by
// their deed index, with 18 000 and 180 000 lines in PERDETA: at most three SELECTs, and flat
// in the table's size.
#include "common/Dialogs.h"
#include "db/Pinicio.h"
#include "db/Schema.h"
#include "deed_entry/ui/OperationsGrid.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using namespace tarvi;

constexpr int kDeedLines = 50;
const DeedKey kDeed{"A-1", "A", 777, 2024, 0, 0};

struct DataFile {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    explicit DataFile(int lines) {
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
        db->query("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, "
                  "DecMes, DecSec) VALUES ('A-1', 'A', 777, 2024, 0, 0, 2024, 3, 0)",
                  {}, none);
        // 3 lines a deed; the measured deed gets 50.
        for (int i = 0; i < lines; ++i) {
            const bool ours = i < kDeedLines;
            const std::int64_t deed = ours ? 777 : 1000 + i / 3;
            const std::int64_t nro = ours ? i + 1 : i % 3 + 1;
            db->query("INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                      "PCabEsSec, PDetOperaNro, PDetOperaDesc, PDetImpSel, PDetPercibe, PDetBImp) "
                      "VALUES (?, 'A-1', 'A', ?, 2024, 0, 0, 10, 'COMPRAVENTA DE INMUEBLE', ?, ?, ?)",
                      {db::Value{nro}, db::Value{deed}, db::Value{std::int64_t{i % 997} * 10000},
                       db::Value{std::string(i % 4 ? "S" : "N")}, db::Value{std::int64_t{i % 5} * 10000}},
                      none);
        }
        db->exec("COMMIT");
        std::vector<std::vector<db::Value>> count;
        db->query("SELECT count(*) FROM PERDETA", {}, count);
        if (count.empty() || std::get<std::int64_t>(count[0][0]) != lines) {
            std::fprintf(stderr, "the benchmark data were not written: %s\n", db->lastError().c_str());
            std::exit(1);
        }
    }
};

DataFile& Data(int lines) {
    static std::map<int, std::unique_ptr<DataFile>> files;
    auto& f = files[lines];
    if (!f)
        f = std::make_unique<DataFile>(lines);
    return *f;
}

void RawSelect(benchmark::State& state) {
    auto& d = Data(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::vector<db::Value>> rows;
        d.db->query("SELECT * FROM PERDETA WHERE MaeAgente = ? AND PCabEsPro = ? AND PCabEsNro = ? AND "
                    "PCabEsAno = ? AND PCabEsBis = ? ORDER BY PDetNro",
                    {db::Value{kDeed.agent}, db::Value{kDeed.protocol}, db::Value{std::int64_t{kDeed.number}},
                     db::Value{std::int64_t{kDeed.year}}, db::Value{std::int64_t{kDeed.bis}}},
                    rows);
        benchmark::DoNotOptimize(rows.size());
    }
}

void GridLoad(benchmark::State& state) {
    auto& d = Data(static_cast<int>(state.range(0)));
    deed_entry::OperationsGrid grid(QStringLiteral("ctrS14gs"));
    for (auto _ : state) {
        grid.load(*d.db, kDeed);
        benchmark::DoNotOptimize(grid.Xtotal());
    }
}

BENCHMARK(RawSelect)->Arg(18000)->Arg(180000)->Unit(benchmark::kMicrosecond);
BENCHMARK(GridLoad)->Arg(18000)->Arg(180000)->Unit(benchmark::kMicrosecond);

}  // namespace
