// Reload of the deed register of one month's statement of 200, 2 000 and 20 000 deeds, on a
// file that also holds 29 other months of 2 000 deeds of the same agent, each month's deeds
// stored together as the program writes them. Compared with a raw SELECT of the same rows and
// fields through the statement index the register reads by (IPERCABE1), in deed-key order.
// Target: the reload within 1.5 times its SELECT, and growing linearly with the month.
#include "db/DeedRecords.h"
#include "deeds/ui/WOPERACIONES.h"
#include "shell/AppEnv.h"
#include "shell/Frame.h"
#include "shell/Grid.h"
#include "support/BenchFile.h"
#include "support/Ratio.h"
#include "support/RawSql.h"

#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tarvi;

constexpr int kMonths = 30;
constexpr int kMeasuredMonth = 26;  // 2024/3: months stored before and after it
constexpr int kOtherMonthDeeds = 2000;

StatementKey MonthKey(int k) { return {"A-1", 2022 + k / 12, k % 12 + 1, 0}; }

struct File : bench::BenchFile {
    explicit File(int measuredDeeds) : BenchFile("GX_DATA.MDB") {
        db::Transaction tx(*db);
        long first = 1;
        for (int k = 0; k < kMonths; ++k) {
            const StatementKey s = MonthKey(k);
            const long count = k == kMeasuredMonth ? measuredDeeds : kOtherMonthDeeds;
            const std::string y = std::to_string(s.year), m = std::to_string(s.month);
            exec("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec) VALUES ('A-1', " + y + ", " + m + ", 0)");
            // The month's deeds in the order they are entered: one header after the other.
            exec("WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) + " UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(first + count - 1) +
                 ") INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, "
                 "DecMes, DecSec, PCabFecha, PCabMes, PCabAno, PCabTotalSel, PCabCantOper, PCabAnula, PCabFecGraba, "
                 "PCabImpreso, PCabBoleta, PCabBolFPago, PCabNroCons, PCabAnoCons, PCabPadNro, PCabPadCuit, "
                 "PCabPadNom) SELECT 'A-1', CASE WHEN i % 3 = 0 THEN 'B' ELSE 'A' END, i, " + y + ", 0, 0, " + y +
                 ", " + m + ", 0, printf('" + y + "-%02d-%02d', " + m + ", 1 + i % 28), " + m + ", " + y +
                 ", i * 10000, 1 + i % 4, CASE WHEN i % 11 = 0 THEN 'S' ELSE '' END, printf('" + y +
                 "-%02d-%02d', " + m + ", 1 + i % 28), i % 2, i % 7, CASE WHEN i % 14 = 0 THEN printf('" + y +
                 "-%02d-20', " + m + ") ELSE NULL END, i, " + y + ", 1 + i % 500, 20000000000 + i, "
                 "'PAGADOR DE LA ESCRITURA ' || i FROM n");
            first += count;
        }
        if (!tx.commit())
            throw std::runtime_error(db->lastError());
    }
};

// Every field the register reads, through its index, in the register's order.
std::string RawSql() {
    return "SELECT " + bench::FieldList(db::PercabeMap()) +
           " FROM PERCABE INDEXED BY IPERCABE1 WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 AND "
           "DecSec = ?4 ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec";
}

void BM_RegisterReload(benchmark::State& state) {
    const int deeds = static_cast<int>(state.range(0));
    File& d = bench::FileFor<File>(deeds);
    const StatementKey key = MonthKey(kMeasuredMonth);
    bench::Prepared raw(d.db->handle(), RawSql());
    raw.bind(1, key.agent).bind(2, key.year).bind(3, key.month).bind(4, key.sequence);
    bench::Ratio ratio("reload", "select");
    ScriptedDialogs dialogs;
    shell::Frame frame;
    shell::AppEnv env(*d.db, dialogs, frame);
    frame.show();
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<deeds::WOPERACIONES*>(shell::FormBase::loaded(deeds::WOPERACIONES::kName));
        if (!f) {
            state.SkipWithError("the register did not open");
            for (auto _ : state) {
            }
            return;
        }
        std::int64_t sum = 0;
        for (auto _ : state) {
            ratio.program(state, [&] { f->reloadFromTop(); });
            long long rows = 0;
            ratio.raw([&] { rows = raw.readAll(sum); });
            if (rows != deeds || f->grid()->model().rowCount() != deeds)
                state.SkipWithError("the register and the SELECT read other rows");
        }
        benchmark::DoNotOptimize(sum);
        f->closeForFrame();
    });
    int mode = 0;
    StatementKey opened = key;
    deeds::WOPERACIONES::GXObjDsp(mode, opened);
    ratio.report(state, "register reload / SELECT through IPERCABE1 (target < 1.5, linear in the month)");
    state.SetItemsProcessed(state.iterations() * deeds);
}
BENCHMARK(BM_RegisterReload)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
