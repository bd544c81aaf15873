// Reload of a taxpayer grid (50 000 rows) through the list-panel pattern, against a plain
// recordset walk reading the same fields. Target: the reload within three walks.
#include "common/Format.h"
#include "common/LikePattern.h"
#include "db/Pinicio.h"
#include "db/Recordset.h"
#include "db/Schema.h"
#include "shell/Grid.h"
#include "support/Ratio.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tarvi;

constexpr int kRows = 50000;

struct DataFile {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    DataFile() {
        auto opened = db::Database::open(dir.filePath("GX_DATA.MDB").toStdString(), db::DatabasePassword(), true);
        db = std::move(opened.db);
        db::CreateShippedSchema(*db);
        db->exec("BEGIN");
        for (int i = 1; i <= kRows; ++i) {
            std::vector<std::vector<db::Value>> none;
            db->query("INSERT INTO PADRON (PadronNro, MaeAgente, PadronNomCont, PadronTipo, PadronCuitCont, "
                      "PadronCalleCont, PadronPuertaCont, PadronLocCod) VALUES (?, '', ?, 1, ?, ?, ?, ?)",
                      {db::Value{std::int64_t{i}}, db::Value{"CONTRIBUYENTE NUMERO " + std::to_string(i)},
                       db::Value{std::int64_t{20000000000LL + i} * 10000}, db::Value{std::string("CALLE FALSA")},
                       db::Value{std::int64_t{i % 5000}}, db::Value{std::int64_t{i % 300}}},
                      none);
        }
        db->exec("COMMIT");
    }
};

DataFile& Data() {
    static DataFile data;
    return data;
}

void PlainWalk(db::Database& db, std::int64_t& sum) {
    db::Recordset rs(db, "PADRON", "IPADRON");
    for (bool ok = rs.moveFirst(); ok && !rs.eof(); ok = rs.moveNext()) {
        sum += rs.integer("PadronNro");
        sum += static_cast<std::int64_t>(TrimRight(rs.text("PadronNomCont")).size());
        sum += rs.money("PadronCuitCont").raw() & 1;
        sum += rs.integer("PadronLocCod");
    }
}

void BM_GridReload(benchmark::State& state) {
    auto& d = Data();
    shell::Grid grid("grdPadron");
    grid.setColumns({{"PadronNro", "Número", shell::GridColumn::Kind::Integer, "#####0"},
                     {"PadronNomCont", "Nombre"},
                     {"PadronCuitCont", "CUIT", shell::GridColumn::Kind::Money, "##-########-0"},
                     {"PadronLocCod", "Localidad", shell::GridColumn::Kind::Integer, "###0"}});
    grid.resize(700, 400);
    grid.show();
    const LikeContainsPattern filter("");
    bench::Ratio ratio("reload", "walk");
    std::int64_t sum = 0;
    for (auto _ : state) {
        ratio.program(state, [&] {
            auto& m = grid.model();
            m.beginReload();
            db::Recordset rs(*d.db, "PADRON", "IPADRON");
            for (bool ok = rs.moveFirst(); ok && !rs.eof(); ok = rs.moveNext()) {
                std::string name = TrimRight(rs.text("PadronNomCont"));
                if (!filter.matches(name))
                    continue;
                m.appendRow({rs.integer("PadronNro"), std::move(name), rs.money("PadronCuitCont"),
                             rs.integer("PadronLocCod")});
            }
            m.endReload();
        });
        ratio.raw([&] { PlainWalk(*d.db, sum); });
        if (grid.model().rowCount() != kRows)
            state.SkipWithError("the grid holds other rows");
    }
    benchmark::DoNotOptimize(sum);
    ratio.report(state, "grid reload / plain recordset walk of the same fields (target < 3)");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridReload)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
