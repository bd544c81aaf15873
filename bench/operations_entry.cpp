// The operation forms offscreen, against their data work alone:
// (a) WNUEVAOPERA's code-check event (leaving the code box) 1 000 times against a 2 000-code
//     nomenclator, beside the calculator's code check alone on the same codes (target < 3);
// (b) WVISUALIZAOPERA's reads (PTRAEPERCEDETA and PTRAENOMENCLA) for 200 lines of a file of
//     120 000 against the same two reads by hand (the line's shown fields by its key, the code's
//     nomenclator row by its own): target < 2. Beside it, the time a view takes opened on a line
//     and closed, in milliseconds per view: building the form's some sixty widgets is most of
//     it, which no read by hand measures against.
#include "db/NomenclatorRecords.h"
#include "db/Recordset.h"
#include "nomenclator/NomenclatorLookup.h"
#include "operations/OperationLines.h"
#include "operations/PerceptionCalculator.h"
#include "operations/PerceptionRules.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WVISUALIZAOPERA.h"
#include "shell/AppEnv.h"
#include "shell/Frame.h"
#include "support/BenchFile.h"
#include "support/RawSql.h"
#include "support/Ratio.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvi;
using namespace tarvi::nomenclator;
using namespace tarvi::db;

namespace {

using bench::Clock;
using bench::SecondsSince;

constexpr int kCodes = 2000;
constexpr int kChecks = 1000;
constexpr int kDeeds = 60000;  // two lines each: 120 000 lines
constexpr int kViews = 200;

struct File : bench::BenchFile {
    File() : BenchFile("bench.db") {
        fillNomenclator();
        fillLines();
    }
    void fillNomenclator() {
        Transaction tx(*db);
        Recordset rs(*db, "OPERA", "IOPERA", Recordset::Mode::ReadWrite);
        for (int code = 1; code <= kCodes; ++code) {
            NomenclatorRow r;
            r.nro = code;
            r.descrip = "OPERACION " + std::to_string(code);
            r.calculo = "BASE DE CALCULO " + std::to_string(code);
            r.tipo = 1;
            r.alic = Money::fromRaw(100);
            for (int y = NomenclatorRow::kFirstYear; y <= NomenclatorRow::kLastYear; ++y)
                r.year(y) = {Money::fromRaw(100 + y - 2015), Money::fromUnits(code % 500), {}};
            (void)rs.addNew();
            WriteNomenclatorRow(rs, r, true);
            if (rs.update() != WriteResult::Done)
                throw std::runtime_error(rs.lastError());
        }
        tx.commit();
    }
    void fillLines() {
        Transaction tx(*db);
        const std::string n = std::to_string(kDeeds);
        if (!db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                      "), l(k) AS (VALUES (1), (2)) INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, "
                      "PCabEsAno, PCabEsBis, PCabEsSec, PDetOperaNro, PDetOperaDesc, PDetImpSel, PDetPercibe) "
                      "SELECT k, 'AG' || (i % 10), 'A', i, 2016, 0, 1, 1 + (i % 300), 'COMPRAVENTA', 1500000, 'S' "
                      "FROM n, l"))
            throw std::runtime_error(db->lastError());
        tx.commit();
    }
};

File& TheFile() {
    static File file;
    return file;
}

// Codes the check accepts on a deed of 2016.
std::vector<int> CheckedCodes() {
    std::vector<int> codes;
    for (int i = 0; static_cast<int>(codes.size()) < kChecks; ++i) {
        const int code = (i * 37) % kCodes + 1;
        if (operations::rules::IsRefusedCode(code) || code == 42 || code == 96 || code == 122 || code > 140)
            continue;
        codes.push_back(code);
    }
    return codes;
}

void BM_PanelCodeCheck(benchmark::State& state) {
    File& file = TheFile();
    // The frame lives for the run only: it must be gone before the application is.
    shell::Frame frame;
    shell::AppEnv env(*file.db, file.dialogs, frame);
    frame.show();
    const std::vector<int> codes = CheckedCodes();
    double panelTotal = 0, calcTotal = 0;
    for (auto _ : state) {
        double panelSeconds = 0;
        QTimer::singleShot(0, [&] {
            auto* panel = static_cast<operations::WNUEVAOPERA*>(
                shell::FormBase::loaded(QString::fromLatin1(operations::WNUEVAOPERA::kName)));
            auto* box = panel->findChild<QLineEdit*>(QStringLiteral("edtGXVOperanro"));
            // Only the leaving is the event: the code was typed before it (the calculator is
            // handed the number).
            for (int code : codes) {
                box->setText(QString::number(code));
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                const auto t0 = Clock::now();
                QCoreApplication::sendEvent(box, &out);
                panelSeconds += SecondsSince(t0);
            }
            if (panel->codeInBox() != codes.back() || !file.dialogs.texts().empty())
                state.SkipWithError("the panel refused a code");
            panel->requestClose();
        });
        DeedKey deed{"AG1", "A", 1, 2016, 0, 1};
        Date deedDate(2016, 5, 10);
        std::string carried;
        operations::WNUEVAOPERA::GXObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol,
                                          deed.sequence, deedDate, carried);
        const auto t0 = Clock::now();
        operations::PerceptionCalculator calc(*file.ctx, deedDate);
        (void)calc.start();
        for (int code : codes)
            benchmark::DoNotOptimize(calc.leaveCode(code));
        calcTotal += SecondsSince(t0);
        panelTotal += panelSeconds;
        state.SetIterationTime(panelSeconds);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["panel_ms"] = panelTotal / n * 1e3;
    state.counters["calculator_ms"] = calcTotal / n * 1e3;
    state.counters["ratio"] = panelTotal / calcTotal;
    state.SetLabel("panel code-check event / calculator code check (target < 3)");
}
BENCHMARK(BM_PanelCodeCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

DeedKey ViewedDeed(int i) { return {"AG" + std::to_string(i % 10), "A", i, 2016, 0, 1}; }

// The fields the view reads of a line, and every field of the nomenclator row it reads.
constexpr const char* kShownLineFields =
    "PDetOperaNro, PDetAlic, PDetBImp, PDetCantAno, PDetFecInst, PDetImpCalc, PDetImpSel, PDetMasDe, PDetPorExe, "
    "PDetResAno, PDetResNro, PDetSujeto, PDetTipExe, PDetValFis, PDetProvin, PDetOperaDesc, PDetOperaCalc";

std::string NomenclatorFields() {
    std::string fields;
    for (const auto& f : db::OperaMap().fields())
        fields += (fields.empty() ? "" : ", ") + std::string(f.name);
    for (const auto& f : db::OperaMap().slotFields())
        fields += ", " + std::string(f.name);
    return fields;
}

void BM_OperationView(benchmark::State& state) {
    File& file = TheFile();
    // The frame lives for the run only: it must be gone before the application is.
    shell::Frame frame;
    shell::AppEnv env(*file.db, file.dialogs, frame);
    frame.show();
    // The view's two reads by hand: the line by its key index, the code's row by its own.
    sqlite3* h = file.db->handle();
    bench::Prepared line(h, std::string("SELECT ") + kShownLineFields +
                                " FROM PERDETA INDEXED BY IPERDETA WHERE PDetNro = ?1 AND MaeAgente = ?2 AND "
                                "PCabEsPro = ?3 AND PCabEsNro = ?4 AND PCabEsAno = ?5 AND PCabEsBis = ?6");
    bench::Prepared code(h, "SELECT " + NomenclatorFields() + " FROM OPERA INDEXED BY IOPERA WHERE OperaNro = ?1");
    bench::Ratio ratio("reads", "raw");
    double openCloseTotal = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        // What a person meets: the view opened on a line (its reads included), shown, closed.
        openCloseTotal += bench::Ratio::time([&] {
            for (int i = 0; i < kViews; ++i) {
                DeedKey d = ViewedDeed(i * 271 % kDeeds + 1);
                long number = 2;
                Date date(2016, 5, 10);
                QTimer::singleShot(0, [] {
                    if (auto* v = shell::FormBase::loaded(QString::fromLatin1(operations::WVISUALIZAOPERA::kName)))
                        v->requestClose();
                });
                operations::WVISUALIZAOPERA::GXObjDsp(d.agent, d.year, d.bis, d.number, d.protocol, d.sequence,
                                                      number, date);
            }
        });
        // The view's own reads, in its order.
        ratio.program(state, [&] {
            for (int i = 0; i < kViews; ++i) {
                operations::StoredOperationLine stored;
                (void)operations::PTRAEPERCEDETA(*file.ctx, OperationLineKey{2, ViewedDeed(i * 271 % kDeeds + 1)},
                                                 stored);
                NomenclatorRow row;
                int found = 0;
                (void)PTRAENOMENCLA(*file.ctx, stored.operaNro, row, found);
                benchmark::DoNotOptimize(found);
            }
        });
        ratio.raw([&] {
            for (int i = 0; i < kViews; ++i) {
                const DeedKey d = ViewedDeed(i * 271 % kDeeds + 1);
                line.bind(1, std::int64_t{2}).bind(2, d.agent).bind(3, d.protocol).bind(4, std::int64_t{d.number});
                line.bind(5, std::int64_t{d.year}).bind(6, std::int64_t{d.bis});
                std::int64_t operaNro = 0;
                if (line.step()) {
                    operaNro = sqlite3_column_int64(line.get(), 0);
                    sum += line.readRow();
                }
                line.reset();
                code.bind(1, operaNro);
                if (code.step())
                    sum += code.readRow();
                code.reset();
            }
        });
    }
    benchmark::DoNotOptimize(sum);
    // A time per view, not a ratio: what opening the form costs has nothing by hand to go against.
    state.counters["open_close_ms_per_view"] =
        openCloseTotal / static_cast<double>(state.iterations()) / kViews * 1e3;
    ratio.report(state, "WVISUALIZAOPERA's reads / its two reads by hand (target < 2); "
                        "open_close_ms_per_view: the view opened on a line and closed");
}
BENCHMARK(BM_OperationView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
