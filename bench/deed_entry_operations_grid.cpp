// Load of the operations grid of a 50-line deed, shown as the deed editors show it, with
// 18 000 and 180 000 lines in PERDETA (three a deed, each deed's lines stored together),
// against the raw reads of the same work: the deed's header by its key (IPERCABE) and the
// deed's lines by their deed index (IPERDETA1), every mapped field, by PDetNro.
// Target: within twice the raw reads, and flat in the table's size.
#include "db/DeedRecords.h"
#include "deed_entry/ui/OperationsGrid.h"
#include "support/BenchFile.h"
#include "support/Ratio.h"
#include "support/RawSql.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tarvi;

constexpr int kDeedLines = 50;
const DeedKey kDeed{"A-1", "A", 777, 2024, 0, 0};

struct File : bench::BenchFile {
    explicit File(int lines) : BenchFile("GX_DATA.MDB") {
        db::Transaction tx(*db);
        // The deeds before the measured one, three lines each, each deed's lines together.
        const int before = (lines - kDeedLines) / 3;
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ";
        exec(n + std::to_string(before - 1) +
             ") INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, "
             "DecMes, DecSec) SELECT 'A-1', 'A', 1000 + i, 2024, 0, 0, 2024, 1 + i / 2000 % 12, 0 FROM n");
        exec(n + std::to_string(before * 3 - 1) +
             ") INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
             "PDetOperaNro, PDetOperaDesc, PDetImpSel, PDetPercibe, PDetBImp) SELECT i % 3 + 1, 'A-1', 'A', "
             "1000 + i / 3, 2024, 0, 0, 10, 'COMPRAVENTA DE INMUEBLE', i % 997 * 10000, "
             "CASE WHEN i % 4 = 0 THEN 'N' ELSE 'S' END, i % 5 * 10000 FROM n");
        exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, DecMes, "
             "DecSec) VALUES ('A-1', 'A', 777, 2024, 0, 0, 2024, 3, 0)");
        exec(n + std::to_string(kDeedLines - 1) +
             ") INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
             "PDetOperaNro, PDetOperaDesc, PDetImpSel, PDetPercibe, PDetBImp) SELECT i + 1, 'A-1', 'A', 777, "
             "2024, 0, 0, 10, 'COMPRAVENTA DE INMUEBLE', i % 997 * 10000, CASE WHEN i % 4 = 0 THEN 'N' ELSE 'S' "
             "END, i % 5 * 10000 FROM n");
        if (!tx.commit())
            throw std::runtime_error(db->lastError());
    }
};

void Bind(bench::Prepared& p) {
    p.bind(1, kDeed.agent).bind(2, kDeed.protocol).bind(3, kDeed.number).bind(4, kDeed.year).bind(5, kDeed.bis);
    p.bind(6, kDeed.sequence);
}

void BM_OperationsGridLoad(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    File& d = bench::FileFor<File>(lines);
    bench::Prepared header(d.db->handle(),
                           "SELECT DecAno, DecMes, DecSec FROM PERCABE INDEXED BY IPERCABE WHERE MaeAgente = ?1 AND "
                           "PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND "
                           "PCabEsSec = ?6");
    bench::Prepared detail(d.db->handle(),
                           "SELECT " + bench::FieldList(db::PerdetaMap()) +
                               " FROM PERDETA INDEXED BY IPERDETA1 WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND "
                               "PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND PCabEsSec = ?6 ORDER BY "
                               "PDetNro");
    Bind(header);
    Bind(detail);
    deed_entry::OperationsGrid grid(QStringLiteral("ctrS14gs"));
    grid.resize(900, 300);
    grid.show();
    bench::Ratio ratio("grid", "raw");
    std::int64_t sum = 0;
    for (auto _ : state) {
        ratio.program(state, [&] { grid.load(*d.db, kDeed); });
        long long rows = 0;
        ratio.raw([&] {
            header.readAll(sum);
            rows = detail.readAll(sum);
        });
        if (rows != kDeedLines || grid.model().rowCount() != kDeedLines)
            state.SkipWithError("the grid and the SELECT read other rows");
    }
    benchmark::DoNotOptimize(sum);
    ratio.report(state, "operations grid load / keyed SELECTs of header and lines (target < 2, flat in PERDETA)");
}
BENCHMARK(BM_OperationsGridLoad)->Arg(18000)->Arg(180000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
