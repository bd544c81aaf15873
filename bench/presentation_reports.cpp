// The detail of operations and the sworn-statement form of one statement of about 7 000
// operation lines (some 200 pages) on a file where its agent has 60 000 deeds, against plain
// prepared SELECTs of the same deeds and lines with the same numbers and dates formatted.
// Targets: reading and recording (no painting) within 3x of the SELECTs, for both reports.
// Also prints the time of the detail written to PDF and its page count.
#include "common/Dialogs.h"
#include "common/Format.h"
#include "common/ReportPdf.h"
#include "common/ReportService.h"
#include "common/Utf8.h"
#include "db/Context.h"
#include "db/Database.h"
#include "db/Pinicio.h"
#include "db/Schema.h"
#include "presentation/OperationsDetail.h"
#include "presentation/SwornStatementForm.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

using namespace tarvi;

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

constexpr int kDeeds = 60000;
const StatementKey kKey{"AG1", 2024, 3, 0};

struct File {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    NullStatus status;
    std::unique_ptr<Context> ctx;

    File() {
        auto r = db::Database::open(dir.filePath("GX_DATA.MDB").toStdString(), "bench-key", true);
        if (!r.db || !db::CreateShippedSchema(*r.db))
            throw std::runtime_error("bench data file");
        db = std::move(r.db);
        ctx = std::make_unique<Context>(Context{*db, dialogs, status});
        PINICIO(*ctx);
        db->invalidateSchema();
        fill();
    }

    void exec(const std::string& sql) {
        if (!db->exec(sql))
            throw std::runtime_error(db->lastError());
    }

    // Every 30th deed belongs to the statement (2 000 deeds, 3 or 4 lines each); the others
    // spread over earlier periods with one line each. Every 60th of the statement's has a slip,
    // every 97th is annulled.
    void fill() {
        db::Transaction tx(*db);
        const std::string protocol = "CASE WHEN i % 7 = 0 THEN 'B' WHEN i % 11 = 1 THEN 'E' ELSE 'A' END";
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              std::to_string(kDeeds) + ") ";
        exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, LocCod) VALUES ('AG1', 'AGENTE', 201234567860000, 1)");
        exec("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (1, 'CAPITAL')");
        exec("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecCantEsc, DecPagosAdelan, DecMontoDepositar) "
             "VALUES ('AG1', 2024, 3, 0, 2000, 10000000, 50000000)");
        exec("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 25) "
             "INSERT INTO OPERA (OperaNro, OperaConcepto, OperaImpFijo, OperaFijo2016, OperaFijo2024) "
             "SELECT i, 'CODIGO ' || i, 100000, 20, 50 FROM c");
        exec(n +
             "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, DecMes, "
             "DecSec, PCabFecha, PCabAno, PCabTotalSel, PCabAnula, PCabBoleta, PCabBolFPago, PCabBolNLiq, PCabBolALiq) "
             "SELECT 'AG1', " + protocol + ", i, 2024, 0, 0, "
             "CASE WHEN i % 30 = 0 THEN 2024 ELSE 2019 + i % 5 END, CASE WHEN i % 30 = 0 THEN 3 ELSE 1 + i % 12 END, 0, "
             "'2024-03-' || printf('%02d', 1 + i % 28), 2024, 1234500, CASE WHEN i % 97 = 0 THEN 'S' ELSE '' END, "
             "CASE WHEN i % 60 = 0 THEN i ELSE 0 END, '2024-03-20', 12, 2024 FROM n");
        for (int line = 1; line <= 4; ++line)
            exec(n +
                 "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
                 "PDetOperaNro, PDetOperaDesc, PDetAlic, PDetBImp, PDetImpSel, PDetPercibe, PDetAnula) "
                 "SELECT " + std::to_string(line) +
                 ", 'AG1', " + protocol + ", i, 2024, 0, 0, "
                 "1 + (i + " + std::to_string(line) + ") % 25, 'OPERACION DE PRUEBA NUMERO ' || i, 10000, "
                 "i * 10000, i * 100, 'S', 0 FROM n WHERE " +
                 (line == 1 ? std::string("1") : line == 4 ? "i % 60 = 0" : "i % 30 = 0"));
        if (!tx.commit())
            throw std::runtime_error(db->lastError());
    }
};

File& file() {
    static File f;
    return f;
}

struct Sum {
    long long rows = 0;
    std::size_t text = 0;
};

sqlite3_stmt* prepare(sqlite3* h, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(h));
    return stmt;
}

std::string columnText(sqlite3_stmt* s, int c) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, c))) : std::string();
}

// The statement's deeds in deed order, and with `lines` each deed's lines, formatted.
Sum plainSelects(db::Database& database, bool lines) {
    Sum sum;
    sqlite3* h = database.handle();
    sqlite3_stmt* deeds = prepare(
        h, "SELECT PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PCabFecha, PCabTotalSel, PCabBoleta, "
           "PCabBolFPago FROM PERCABE INDEXED BY IPERCABE1 WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 AND DecSec = ?4 "
           "ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec");
    sqlite3_stmt* detail = prepare(
        h, "SELECT PDetOperaDesc, PDetImpSel, PDetBImp, PDetAlic, PDetPercibe FROM PERDETA WHERE MaeAgente = ?1 AND "
           "PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND PCabEsSec = ?6");
    sqlite3_bind_text(deeds, 1, "AG1", 3, SQLITE_STATIC);
    sqlite3_bind_int(deeds, 2, kKey.year);
    sqlite3_bind_int(deeds, 3, kKey.month);
    sqlite3_bind_int(deeds, 4, kKey.sequence);
    while (sqlite3_step(deeds) == SQLITE_ROW) {
        const std::string protocol = columnText(deeds, 0);
        const std::string deedText = protocol + "-" + Trim(FormatFixed(sqlite3_column_int64(deeds, 1), 6, 0)) + "-" +
                                     FormatFixed(sqlite3_column_int64(deeds, 2), 4, 0) + "-" +
                                     Trim(FormatFixed(sqlite3_column_int64(deeds, 3), 3, 0));
        const std::string date = FormatDateText(Date::fromIso(columnText(deeds, 5)), "dd/mm/yyyy");
        sum.text += deedText.size() + date.size();
        ++sum.rows;
        if (!lines) {
            sum.text += FormatPicture(Money::fromRaw(sqlite3_column_int64(deeds, 6)), "######0.00;-#####0.00", ',').size();
            sum.text += FormatDateText(Date::fromIso(columnText(deeds, 8)), "dd/mm/yyyy").size();
            continue;
        }
        sqlite3_bind_text(detail, 1, "AG1", 3, SQLITE_STATIC);
        sqlite3_bind_text(detail, 2, protocol.data(), static_cast<int>(protocol.size()), SQLITE_TRANSIENT);
        for (int c = 1; c <= 4; ++c)
            sqlite3_bind_int64(detail, c + 2, sqlite3_column_int64(deeds, c));
        while (sqlite3_step(detail) == SQLITE_ROW) {
            ++sum.rows;
            sum.text += Trim(LeftChars(columnText(detail, 0), 60)).size();
            sum.text += FormatPicture(Money::fromRaw(sqlite3_column_int64(detail, 1)), "######0.00;-#####0.00", ',').size();
            sum.text += FormatPicture(Money::fromRaw(sqlite3_column_int64(detail, 2)), "###########0.00;-##########0.00", ',').size();
            sum.text += FormatPicture(Money::fromRaw(sqlite3_column_int64(detail, 3)), "0.000;-.000", ',').size();
            sum.text += columnText(detail, 4).size();
        }
        sqlite3_reset(detail);
    }
    sqlite3_finalize(deeds);
    sqlite3_finalize(detail);
    return sum;
}

using ReportFn = void (*)(Context&, ReportService&, const StatementKey&);

// Records the report and keeps only what the benchmark reads back: the pages, or the whole
// document when asked (the test double's copy of every finished document is not measured).
class RecordingReports : public ReportService {
public:
    explicit RecordingReports(ReportDocument* keep) : keep_(keep) {}
    bool chooseDestination(const std::string&, ReportDestination& chosen) override {
        chosen = ReportDestination::Screen;
        return true;
    }
    std::unique_ptr<ReportCanvas> startDocument(ReportDestination, const ReportPageSetup& setup) override {
        auto recorder = std::make_unique<ReportRecorder>(setup);
        recorder->onEnd([this](const ReportDocument& doc) {
            pages = doc.pages.size();
            if (keep_)
                *keep_ = doc;
        });
        return recorder;
    }
    char decimalSeparator() const override { return ','; }
    void setBusy(bool) override {}
    std::size_t pages = 0;

private:
    ReportDocument* keep_;
};

// A canvas that keeps nothing: the report's own reading and composing, without the recording.
class NullCanvas : public ReportCanvas {
public:
    int pageWidth() const override { return setup_.pageWidth(); }
    int pageHeight() const override { return setup_.pageHeight(); }
    void newPage() override { ++pages; }
    void setAttributes(const ReportTextAttributes&) override {}
    void drawText(const std::string&, ReportBox, ReportAlign) override {}
    void drawRect(ReportBox, int, ReportColor, bool, ReportColor) override {}
    void drawLine(int, int, int, int, int, ReportColor) override {}
    void drawPicture(const std::string&, ReportBox) override {}
    void endPage() override {}
    bool endDocument() override { return true; }
    std::size_t pages = 0;

private:
    ReportPageSetup setup_;
};

class NullReports : public RecordingReports {
public:
    NullReports() : RecordingReports(nullptr) {}
    std::unique_ptr<ReportCanvas> startDocument(ReportDestination, const ReportPageSetup&) override {
        return std::make_unique<NullCanvas>();
    }
};

double readOnlySeconds(ReportFn report) {
    NullReports reports;
    const auto t0 = Clock::now();
    report(*file().ctx, reports, kKey);
    return secondsSince(t0);
}

// Runs a report to the recording back end; the document's page count.
std::size_t record(ReportFn report, ReportDocument* keep = nullptr) {
    RecordingReports reports(keep);
    report(*file().ctx, reports, kKey);
    if (reports.pages == 0)
        throw std::runtime_error("the report ended without output");
    return reports.pages;
}

void compare(benchmark::State& state, ReportFn report, bool lines) {
    db::Database& database = *file().db;
    double reportTotal = 0, selectTotal = 0, readTotal = 0;
    std::size_t pages = 0;
    long long rows = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        pages = record(report);
        const double reportSeconds = secondsSince(t0);
        t0 = Clock::now();
        rows = plainSelects(database, lines).rows;
        selectTotal += secondsSince(t0);
        readTotal += readOnlySeconds(report);
        reportTotal += reportSeconds;
        state.SetIterationTime(reportSeconds);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["report_ms"] = reportTotal / n * 1e3;
    state.counters["select_ms"] = selectTotal / n * 1e3;
    state.counters["ratio"] = reportTotal / selectTotal;
    state.counters["unrecorded_ms"] = readTotal / n * 1e3;  // the same report drawing into nothing
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_DetailOfOperations(benchmark::State& state) {
    compare(state, presentation::RDETALLE, true);
    state.SetLabel("RDETALLE recorded / plain SELECTs of deeds and lines (target < 3)");
}
BENCHMARK(BM_DetailOfOperations)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SwornStatementForm(benchmark::State& state) {
    compare(state, presentation::RDDJJ, false);
    state.SetLabel("RDDJJ recorded / plain SELECT of the deeds (target < 3)");
}
BENCHMARK(BM_SwornStatementForm)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DetailToPdf(benchmark::State& state) {
    ReportDocument doc;
    record(presentation::RDETALLE, &doc);
    QTemporaryDir dir;
    const std::string path = dir.filePath("detalle.pdf").toStdString();
    for (auto _ : state)
        if (!WriteReportPdf(doc, path))
            state.SkipWithError("the PDF could not be written");
    state.counters["pages"] = static_cast<double>(doc.pages.size());
    state.SetLabel("RDETALLE painted into a PDF file");
}
BENCHMARK(BM_DetailToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
