// The detail of operations and the sworn-statement form of one statement of 200, 2 000 and
// 20 000 deeds (3.5 operation lines each: 20, 195 and 1 945 pages of the detail) on a file where
// its agent has 29 other months of 2 000 deeds, each month stored together as the program
// writes it, against plain prepared SELECTs of the same rows and fields each report reads,
// through the indexes it reads by, with the same numbers and dates formatted. Targets: reading and recording
// (no painting) within 2x of the SELECTs for the detail, within 3x for the form; the detail's
// time per deed the same at every size (its cost linear in the month). Also prints the time
// of the detail written to PDF and its page count.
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
#include "support/BenchFile.h"
#include "support/Ratio.h"
#include "support/RawSql.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace tarvi;

namespace {


constexpr int kMonths = 30;
constexpr int kMeasuredMonth = 26;  // 2024/3: months stored before and after it
constexpr int kMonthDeeds = 2000;
const StatementKey kKey{"AG1", 2024, 3, 0};

struct File {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    NullStatus status;
    std::unique_ptr<Context> ctx;

    explicit File(int measuredDeeds) : measuredDeeds_(measuredDeeds) {
        auto r = db::Database::open(dir.filePath("GX_DATA.MDB").toStdString(), "bench-key", true);
        if (!r.db || !db::CreateShippedSchema(*r.db))
            throw std::runtime_error("bench data file");
        db = std::move(r.db);
        ctx = std::make_unique<Context>(Context{*db, dialogs, status});
        if (!PINICIO(*ctx).ok())
            throw std::runtime_error("bench upgrade");
        db->invalidateSchema();
        fill();
    }

    void exec(const std::string& sql) {
        if (!db->exec(sql))
            throw std::runtime_error(db->lastError());
    }

    // Thirty months of 2 000 deeds each but the measured one (2024/3), stored month after month
    // as the program writes them: a deed's header, then its lines (three, and a fourth on every
    // other deed). Every 60th deed has a slip, every 97th is annulled.
    void fill() {
        db::Transaction tx(*db);
        const std::string protocol = "CASE WHEN i % 7 = 0 THEN 'B' WHEN i % 11 = 1 THEN 'E' ELSE 'A' END";
        exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, LocCod) VALUES ('AG1', 'AGENTE', 201234567860000, 1)");
        exec("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (1, 'CAPITAL')");
        exec("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecCantEsc, DecPagosAdelan, DecMontoDepositar) "
             "VALUES ('AG1', 2024, 3, 0, " + std::to_string(measuredDeeds_) + ", 10000000, 50000000)");
        exec("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 25) "
             "INSERT INTO OPERA (OperaNro, OperaConcepto, OperaImpFijo, OperaFijo2016, OperaFijo2024) "
             "SELECT i, 'CODIGO ' || i, 100000, 20, 50 FROM c");
        long first = 1;
        for (int k = 0; k < kMonths; ++k) {
            const std::string y = std::to_string(2022 + k / 12), m = std::to_string(k % 12 + 1);
            const long count = k == kMeasuredMonth ? measuredDeeds_ : kMonthDeeds;
            const std::string n = "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
                                  " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(first + count - 1) +
                                  "), l(k) AS (VALUES (1), (2), (3), (4)) ";
            first += count;
            exec(n +
                 "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, "
                 "DecMes, DecSec, PCabFecha, PCabAno, PCabTotalSel, PCabAnula, PCabBoleta, PCabBolFPago, PCabBolNLiq, "
                 "PCabBolALiq) SELECT 'AG1', " + protocol + ", i, " + y + ", 0, 0, " + y + ", " + m + ", 0, printf('" +
                 y + "-%02d-%02d', " + m + ", 1 + i % 28), " + y + ", 1234500, CASE WHEN i % 97 = 0 THEN 'S' ELSE '' "
                 "END, CASE WHEN i % 60 = 0 THEN i ELSE 0 END, printf('" + y + "-%02d-20', " + m + "), 12, " + y +
                 " FROM n");
            exec(n +
                 "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
                 "PDetOperaNro, PDetOperaDesc, PDetAlic, PDetBImp, PDetImpSel, PDetPercibe, PDetAnula) "
                 "SELECT l.k, 'AG1', " + protocol + ", i, " + y + ", 0, 0, 1 + (i + l.k) % 25, "
                 "'OPERACION DE PRUEBA NUMERO ' || i, 10000, i * 10000, i * 100, 'S', 0 FROM n, l "
                 "WHERE l.k < 4 OR i % 2 = 0 ORDER BY i, l.k");
        }
        if (!tx.commit())
            throw std::runtime_error(db->lastError());
    }

private:
    int measuredDeeds_;
};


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

// The measured statement's deeds in deed order, with these columns, through the index the
// reports read them by; bound and ready to step.
sqlite3_stmt* statementDeeds(sqlite3* h, const std::string& columns) {
    sqlite3_stmt* deeds = prepare(h, ("SELECT " + columns +
                                      " FROM PERCABE INDEXED BY IPERCABE1 WHERE MaeAgente = ?1 AND DecAno = ?2 AND "
                                      "DecMes = ?3 AND DecSec = ?4 "
                                      "ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec").c_str());
    sqlite3_bind_text(deeds, 1, kKey.agent.data(), static_cast<int>(kKey.agent.size()), SQLITE_STATIC);
    sqlite3_bind_int(deeds, 2, kKey.year);
    sqlite3_bind_int(deeds, 3, kKey.month);
    sqlite3_bind_int(deeds, 4, kKey.sequence);
    return deeds;
}

std::string columnText(sqlite3_stmt* s, int c) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, c))) : std::string();
}

std::string DeedText(sqlite3_stmt* deeds, int first) {
    return columnText(deeds, first) + "-" + Trim(FormatFixed(sqlite3_column_int64(deeds, first + 1), 6, 0)) + "-" +
           FormatFixed(sqlite3_column_int64(deeds, first + 2), 4, 0) + "-" +
           Trim(FormatFixed(sqlite3_column_int64(deeds, first + 3), 3, 0));
}

// The single rows both reports read besides the deeds: the statement, its agent (and the
// agent's locality for the form) and the system's version.
void singleRows(db::Database& database, Sum& sum, bool locality) {
    std::int64_t read = 0;
    bench::Prepared statement(database.handle(), "SELECT * FROM DECLARA INDEXED BY IDECLARA WHERE MaeAgente = ?1 AND "
                                                 "DecAno = ?2 AND DecMes = ?3 AND DecSec = ?4");
    statement.bind(1, kKey.agent).bind(2, kKey.year).bind(3, kKey.month).bind(4, kKey.sequence);
    statement.readAll(read);
    bench::Prepared agent(database.handle(), "SELECT * FROM MAESTRO INDEXED BY IMAESTRO WHERE MaeAgente = ?1");
    agent.bind(1, kKey.agent).readAll(read);
    if (locality) {
        bench::Prepared place(database.handle(), "SELECT * FROM LOCALIDAD INDEXED BY ILOCALIDAD WHERE LocCod = 1");
        place.readAll(read);
    }
    bench::Prepared version(database.handle(), "SELECT * FROM SISTEMA INDEXED BY ISISTEMA ORDER BY SistemaNro");
    version.readAll(read);
    sum.text += static_cast<std::size_t>(read);
}

// What the detail of operations reads and formats: the statement's deeds in deed order (the
// fields it reads of them) and each deed's lines (the fields it reads), formatted as it prints them.
Sum detailSelects(db::Database& database) {
    Sum sum;
    singleRows(database, sum, false);
    sqlite3* h = database.handle();
    sqlite3_stmt* deeds = statementDeeds(
        h, "MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PCabFecha, PCabAnula, PCabAno");
    sqlite3_stmt* detail = prepare(
        h, "SELECT PDetOperaNro, PDetOperaDesc, PDetImpSel, PDetBImp, PDetAlic, PDetPercibe, PDetPorExe FROM PERDETA "
           "INDEXED BY IPERDETA1 WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND "
           "PCabEsBis = ?5 AND PCabEsSec = ?6");
    while (sqlite3_step(deeds) == SQLITE_ROW) {
        const std::string agent = columnText(deeds, 0);
        const std::string protocol = columnText(deeds, 1);
        const std::string deedText = DeedText(deeds, 1);
        const std::string date = FormatDateText(Date::fromIso(columnText(deeds, 6)), "dd/mm/yyyy");
        sum.text += deedText.size() + date.size() + columnText(deeds, 7).size() +
                    static_cast<std::size_t>(sqlite3_column_int64(deeds, 8));
        ++sum.rows;
        sqlite3_bind_text(detail, 1, agent.data(), static_cast<int>(agent.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(detail, 2, protocol.data(), static_cast<int>(protocol.size()), SQLITE_TRANSIENT);
        for (int c = 2; c <= 5; ++c)
            sqlite3_bind_int64(detail, c + 1, sqlite3_column_int64(deeds, c));
        while (sqlite3_step(detail) == SQLITE_ROW) {
            ++sum.rows;
            sum.text += static_cast<std::size_t>(sqlite3_column_int64(detail, 0));
            sum.text += Trim(LeftChars(columnText(detail, 1), 60)).size();
            sum.text += FormatPicture(Money::fromRaw(sqlite3_column_int64(detail, 2)), "######0.00;-#####0.00", ',').size();
            sum.text += FormatPicture(Money::fromRaw(sqlite3_column_int64(detail, 3)), "###########0.00;-##########0.00", ',').size();
            sum.text += FormatPicture(Money::fromRaw(sqlite3_column_int64(detail, 4)), "0.000;-.000", ',').size();
            sum.text += columnText(detail, 5).size();
            sum.text += static_cast<std::size_t>(sqlite3_column_int64(detail, 6) > 0);  // the exemption per cent
        }
        sqlite3_reset(detail);
    }
    sqlite3_finalize(deeds);
    sqlite3_finalize(detail);
    return sum;
}

// What the sworn-statement form reads and formats: the statement's deeds in deed order (the
// fields it reads of them), counted by protocol, and the line of each deed with a payment slip.
Sum formSelects(db::Database& database) {
    Sum sum;
    singleRows(database, sum, true);
    sqlite3* h = database.handle();
    sqlite3_stmt* deeds = statementDeeds(h, "MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
                                            "PCabAnula, PCabBoleta, PCabTotalSel, PCabBolFPago, PCabBolNLiq, PCabBolALiq");
    std::map<std::string, long long> protocols;
    while (sqlite3_step(deeds) == SQLITE_ROW) {
        ++sum.rows;
        sum.text += columnText(deeds, 0).size() + columnText(deeds, 6).size();
        protocols[columnText(deeds, 1)] += sqlite3_column_int64(deeds, 2);
        const std::int64_t slip = sqlite3_column_int64(deeds, 7);
        if (slip <= 0)
            continue;
        sum.text += DeedText(deeds, 1).size() + FormatPicture(slip, "#####0;-####0", ',').size();
        sum.text += FormatPicture(Money::fromRaw(sqlite3_column_int64(deeds, 8)), "###########0.00;-##########0.00", ',').size();
        sum.text += FormatDateText(Date::fromIso(columnText(deeds, 9)), "dd/mm/yyyy").size();
        sum.text += FormatPicture(sqlite3_column_int64(deeds, 10), "#####0;-####0", ',').size();
        sum.text += FormatPicture(sqlite3_column_int64(deeds, 11), "###0;-##0", ',').size();
    }
    sum.text += protocols.size();
    sqlite3_finalize(deeds);
    return sum;
}

using ReportFn = void (*)(Context&, ReportService&, const StatementKey&);

// Records the report and keeps only what the benchmark reads back: the pages, or the whole
// document when asked (the test double keeps every finished document, which a run does not).
class RecordingReports : public ReportService {
public:
    explicit RecordingReports(ReportDocument* keep) : keep_(keep) {}
    bool chooseDestination(const std::string&, ReportDestination& chosen) override {
        chosen = ReportDestination::Screen;
        return true;
    }
    std::unique_ptr<ReportCanvas> startDocument(ReportDestination, const ReportPageSetup& setup) override {
        auto recorder = std::make_unique<ReportRecorder>(setup);
        // As the preview does: the finished document is handed over, not copied.
        recorder->onHandOver([this](ReportDocument&& doc) {
            pages = doc.pages.size();
            if (keep_)
                *keep_ = std::move(doc);
            return true;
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

double readOnlySeconds(File& file, ReportFn report) {
    NullReports reports;
    return bench::Ratio::time([&] { report(*file.ctx, reports, kKey); });
}

// Runs a report to the recording back end; the document's page count.
std::size_t record(File& file, ReportFn report, ReportDocument* keep = nullptr) {
    RecordingReports reports(keep);
    report(*file.ctx, reports, kKey);
    if (reports.pages == 0)
        throw std::runtime_error("the report ended without output");
    return reports.pages;
}

// The report of the statement of state.range(0) deeds, recorded, against its plain SELECTs.
// Besides the ratio: the same report drawn into nothing (its reading and composing alone), what
// keeping the drawn pages adds to that, and the recorded report's time per deed, which stays
// the same at every size while the report's cost is linear in the month.
void compare(benchmark::State& state, ReportFn report, Sum (*raw)(db::Database&), const char* label) {
    const int deeds = static_cast<int>(state.range(0));
    File& file = bench::FileFor<File>(deeds);
    bench::Ratio ratio("report", "select");
    double programTotal = 0;
    double readTotal = 0;
    std::size_t pages = 0;
    long long rows = 0;
    for (auto _ : state) {
        programTotal += ratio.program(state, [&] { pages = record(file, report); });
        ratio.raw([&] { rows = raw(*file.db).rows; });
        readTotal += readOnlySeconds(file, report);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["unrecorded_ms"] = readTotal / n * 1e3;                    // drawing into nothing
    state.counters["recording_ms"] = (programTotal - readTotal) / n * 1e3;   // keeping the pages
    state.counters["us_per_deed"] = programTotal / n * 1e6 / deeds;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["rows"] = static_cast<double>(rows);
    ratio.report(state, label);
}

void BM_DetailOfOperations(benchmark::State& state) {
    compare(state, presentation::RDETALLE, detailSelects,
            "RDETALLE recorded / plain SELECTs of deeds and lines (target < 2, linear in the month)");
}
BENCHMARK(BM_DetailOfOperations)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SwornStatementForm(benchmark::State& state) {
    compare(state, presentation::RDDJJ, formSelects, "RDDJJ recorded / plain SELECT of the deeds (target < 3)");
}
BENCHMARK(BM_SwornStatementForm)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DetailToPdf(benchmark::State& state) {
    File& file = bench::FileFor<File>(kMonthDeeds);
    ReportDocument doc;
    record(file, presentation::RDETALLE, &doc);
    QTemporaryDir dir;
    const std::string path = dir.filePath("detalle.pdf").toStdString();
    for (auto _ : state)
        if (!WriteReportPdf(doc, path))
            state.SkipWithError("the PDF could not be written");
    state.counters["pages"] = static_cast<double>(doc.pages.size());
    state.SetLabel("RDETALLE of 2 000 deeds painted into a PDF file");
}
BENCHMARK(BM_DetailToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
