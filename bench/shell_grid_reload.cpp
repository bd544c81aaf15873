// Reload of a taxpayer grid (50 000 rows) through the list-panel pattern, against a plain
// recordset walk reading the same fields. The reload should cost at most three walks.
#include "common/Format.h"
#include "common/LikePattern.h"
#include "db/Pinicio.h"
#include "db/Recordset.h"
#include "db/Schema.h"
#include "shell/Grid.h"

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

void PlainWalk(benchmark::State& state) {
    auto& d = Data();
    for (auto _ : state) {
        db::Recordset rs(*d.db, "PADRON", "IPADRON");
        std::int64_t sum = 0;
        std::size_t chars = 0;
        for (bool ok = rs.moveFirst(); ok && !rs.eof(); ok = rs.moveNext()) {
            sum += rs.integer("PadronNro");
            chars += rs.text("PadronNomCont").size();
            sum += rs.money("PadronCuitCont").raw() & 1;
            sum += rs.integer("PadronLocCod");
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void GridReload(benchmark::State& state) {
    auto& d = Data();
    shell::Grid grid("grdPadron");
    grid.setColumns({{"PadronNro", "Número", shell::GridColumn::Kind::Integer, "#####0"},
                     {"PadronNomCont", "Nombre"},
                     {"PadronCuitCont", "CUIT", shell::GridColumn::Kind::Money, "##-########-0"},
                     {"PadronLocCod", "Localidad", shell::GridColumn::Kind::Integer, "###0"}});
    const LikeContainsPattern filter("");
    for (auto _ : state) {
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
        benchmark::DoNotOptimize(m.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(PlainWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(GridReload)->Unit(benchmark::kMillisecond);

}  // namespace
