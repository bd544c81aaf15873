// The taxpayer list WPADRON (50 000 taxpayers) reloaded as a person reloads it: F5 on its grid,
// through the form's own refresh, until the grid is drawn again; against raw SQLCipher reading
// the same rows through the same index (the name's) with the fields the grid shows. Target < 2.5.
#include "registries/ui/WPADRON.h"
#include "shell/AppEnv.h"
#include "shell/Frame.h"
#include "shell/Grid.h"
#include "support/BenchFile.h"
#include "support/RawSql.h"
#include "support/Ratio.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tarvi;

constexpr int kRows = 50000;

struct File : bench::BenchFile {
    File() : BenchFile("bench.db") {
        exec("BEGIN");
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
             ") INSERT INTO PADRON (PadronNro, MaeAgente, PadronNomCont, PadronTipo, PadronCuitCont, "
             "PadronCalleCont, PadronPuertaCont, PadronPisoCont, PadronDptoCont, PadronOficCont, PadronLocCod) "
             "SELECT i, '', 'CONTRIBUYENTE NUMERO ' || i, 1 + i % 3, (20000000000 + i) * 10000, 'CALLE FALSA', "
             "i % 5000, '', '', '', i % 300 FROM n");
        exec("COMMIT");
    }
};

File& TheFile() {
    static File file;
    return file;
}

void BM_GridReload(benchmark::State& state) {
    File& file = TheFile();
    // The frame lives for the run only: it must be gone before the application is.
    shell::Frame frame;
    shell::AppEnv env(*file.db, file.dialogs, frame);
    frame.show();
    bench::Prepared select(file.db->handle(),
                           "SELECT PadronNro, PadronNomCont, PadronCuitCont, PadronTipo FROM PADRON INDEXED BY "
                           "IPADRONUS1 ORDER BY PadronNomCont");
    bench::Ratio ratio("reload", "select");
    std::int64_t sum = 0;
    QTimer::singleShot(0, [&] {
        auto* form = static_cast<registries::WPADRON*>(
            shell::FormBase::loaded(QString::fromLatin1(registries::WPADRON::kName)));
        shell::Grid* grid = form->grid();
        grid->setFocus();
        for (auto _ : state) {
            ratio.program(state, [&] {
                QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
                QCoreApplication::sendEvent(grid, &f5);
                QCoreApplication::processEvents();  // the grid drawn with the new rows
            });
            long long rows = 0;
            ratio.raw([&] { rows = select.readAll(sum); });
            if (form->count() != kRows || grid->model().rowCount() != kRows || rows != kRows)
                state.SkipWithError("the grid holds other rows");
        }
        form->requestClose();
    });
    int number = 0, mode = 0;
    registries::WPADRON::GXObjDsp(number, mode);
    benchmark::DoNotOptimize(sum);
    ratio.report(state, "WPADRON F5 reload / SELECT of the grid's fields by name (target < 2.5)");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridReload)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
