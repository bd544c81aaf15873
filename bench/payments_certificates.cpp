// Certificates of an agent with 60 000 deeds, each with its certificate and two lines:
// (a) PGENERACONSTANCIA for a new deed against hand-written SQL doing the same reads and writes
// in one transaction; (b) RCONSTANCIA of one certificate, recorded without painting, against a
// plain SELECT of the same deeds and lines. Targets: both within three times the SQL figure.
#include "common/ReportService.h"
#include "db/Database.h"
#include "db/Pinicio.h"
#include "db/Schema.h"
#include "payments/CertificateReport.h"
#include "payments/Certificates.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

using namespace tarvi;

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

constexpr int kDeeds = 60000;
constexpr int kSpare = 4000;  // headers without a certificate, drawn for one by one
constexpr long kTarget = 30000;  // the certificate printed

struct File {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    NullStatus status;
    std::unique_ptr<Context> ctx;
    File() {
        auto r = db::Database::open(dir.filePath("GX_DATA.MDB").toStdString(), db::DatabasePassword(), true);
        if (!r.db || !db::CreateShippedSchema(*r.db))
            throw std::runtime_error("bench data file");
        db = std::move(r.db);
        ctx = std::make_unique<Context>(Context{*db, dialogs, status});
        PINICIO(*ctx);
        db->invalidateSchema();
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
        db::Transaction tx(*db);
        const bool ok =
            db->exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeConsAno, MaeConsNro) VALUES "
                     "('A-1', 'ESCRIBANIA', 201234567860000, 2000, 10)") &&
            db->exec(n + std::to_string(kDeeds + kSpare) +
                     ") INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, "
                     "DecMes, DecSec, PCabFecha, PCabTotalSel, PCabCantOper, PCabAnula, PCabImpreso, PCabBoleta, "
                     "PCabNroCons, PCabAnoCons, PCabPadNro) SELECT 'A-1', 'A', i, 2000 + i % 25, 0, 0, 2024, 3, 0, "
                     "'2024-03-04', 12000000, 2, '', 0, 0, CASE WHEN i <= " + std::to_string(kDeeds) +
                     " THEN i ELSE 0 END, CASE WHEN i <= " + std::to_string(kDeeds) +
                     " THEN 2000 + i % 25 ELSE 0 END, 1 FROM n") &&
            db->exec(n + std::to_string(kDeeds) +
                     ") INSERT INTO CONSTANCIA (MaeAgente, ConstaAno, ConstaNro, PCabEsPro, PCabEsNro, PCabEsAno, "
                     "PCabEsBis, PCabEsSec, ConstaAnu) SELECT 'A-1', 2000 + i % 25, i, 'A', i, 2000 + i % 25, 0, 0, 0 "
                     "FROM n") &&
            db->exec(n + std::to_string(2 * kDeeds) +
                     ") INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
                     "PDetOperaNro, PDetOperaDesc, PDetFecInst, PDetFecVen, PDetBImp, PDetImpSel, PDetPercibe, PDetAnula) "
                     "SELECT 1 + i % 2, 'A-1', 'A', (i + 1) / 2, 2000 + ((i + 1) / 2) % 25, 0, 0, 100, 'COMPRAVENTA', "
                     "'2024-03-01', '2024-04-05', 500000000, 60000000, 'S', 0 FROM n");
        if (!ok || !tx.commit())
            throw std::runtime_error(db->lastError());
    }
};

File& file() {
    static File f;
    return f;
}

DeedKey Spare(long number) { return {"A-1", "A", number, static_cast<int>(2000 + number % 25), 0, 0}; }

// The same reads and writes as the draw, by hand, in one transaction.
long DrawBySql(db::Database& db, const DeedKey& d) {
    sqlite3* h = db.handle();
    auto prepare = [h](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
        return s;
    };
    auto bindDeed = [&](sqlite3_stmt* s, int fields) {
        sqlite3_bind_text(s, 1, d.agent.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, d.protocol.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 3, d.number);
        sqlite3_bind_int64(s, 4, d.year);
        sqlite3_bind_int64(s, 5, d.bis);
        if (fields == 6)
            sqlite3_bind_int64(s, 6, d.sequence);
    };
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* held = prepare("SELECT PCabAnoCons, PCabNroCons FROM PERCABE WHERE MaeAgente = ?1 AND PCabEsPro = ?2 "
                                 "AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 ORDER BY PCabEsSec");
    bindDeed(held, 5);
    while (sqlite3_step(held) == SQLITE_ROW) {
    }
    sqlite3_finalize(held);
    sqlite3_stmt* top = prepare("SELECT ConstaNro FROM CONSTANCIA WHERE MaeAgente = ?1 AND ConstaAno = ?2 "
                                "ORDER BY ConstaNro DESC LIMIT 1");
    sqlite3_bind_text(top, 1, d.agent.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(top, 2, d.year);
    long highest = sqlite3_step(top) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(top, 0)) : 0;
    sqlite3_finalize(top);
    sqlite3_stmt* floor = prepare("SELECT MaeConsAno, MaeConsNro FROM MAESTRO WHERE MaeAgente = ?1");
    sqlite3_bind_text(floor, 1, d.agent.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(floor) == SQLITE_ROW && sqlite3_column_int64(floor, 0) == d.year)
        highest = std::max(highest, static_cast<long>(sqlite3_column_int64(floor, 1)));
    sqlite3_finalize(floor);
    const long number = highest + 1;
    sqlite3_stmt* insert = prepare("INSERT INTO CONSTANCIA (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                                   "PCabEsSec, ConstaAno, ConstaNro) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?4, ?7)");
    bindDeed(insert, 6);
    sqlite3_bind_int64(insert, 7, number);
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    sqlite3_stmt* update = prepare("UPDATE PERCABE SET PCabAnoCons = ?4, PCabNroCons = ?7 WHERE MaeAgente = ?1 AND "
                                   "PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND "
                                   "PCabEsSec = ?6");
    bindDeed(update, 6);
    sqlite3_bind_int64(update, 7, number);
    sqlite3_step(update);
    sqlite3_finalize(update);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    return number;
}

void BM_DrawCertificate(benchmark::State& state) {
    File& f = file();
    long next = kDeeds;
    double procTotal = 0, sqlTotal = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const auto drawn = payments::PGENERACONSTANCIA(*f.ctx, Spare(++next));
        const double procSeconds = secondsSince(t0);
        t0 = Clock::now();
        const long bySql = DrawBySql(*f.db, Spare(++next));
        sqlTotal += secondsSince(t0);
        if (drawn.result != payments::CertificateDraw::Result::Drawn || bySql <= 0 || next >= kDeeds + kSpare)
            state.SkipWithError("draw failed");
        state.SetIterationTime(procSeconds);
        procTotal += procSeconds;
    }
    state.counters["procedure_ms"] = procTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["sql_ms"] = sqlTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = procTotal / sqlTotal;
    state.SetLabel("PGENERACONSTANCIA / hand-written SQL (target < 3)");
}
BENCHMARK(BM_DrawCertificate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

// The deeds and lines the certificate prints, by a plain SELECT.
long long SelectCertificate(db::Database& db) {
    long long rows = 0;
    sqlite3_stmt* deeds = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "SELECT MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, * FROM PERCABE WHERE MaeAgente = 'A-1' AND PCabAnoCons = ?1 AND PCabNroCons = ?2 AND "
                       "PCabEsSec = 0 ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec",
                       -1, &deeds, nullptr);
    sqlite3_bind_int64(deeds, 1, 2000 + kTarget % 25);
    sqlite3_bind_int64(deeds, 2, kTarget);
    sqlite3_stmt* lines = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "SELECT * FROM PERDETA WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND "
                       "PCabEsAno = ?4 AND PCabEsBis = ?5 AND PCabEsSec = ?6",
                       -1, &lines, nullptr);
    while (sqlite3_step(deeds) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < 6; ++c)
            sqlite3_bind_value(lines, c + 1, sqlite3_column_value(deeds, c));
        while (sqlite3_step(lines) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(lines);
    }
    sqlite3_finalize(lines);
    sqlite3_finalize(deeds);
    return rows;
}

void BM_PrintCertificate(benchmark::State& state) {
    File& f = file();
    double reportTotal = 0, sqlTotal = 0;
    for (auto _ : state) {
        ScriptedReports reports;
        reports.nextDestination(ReportDestination::Screen);
        int sequence = 0;
        auto t0 = Clock::now();
        const bool produced =
            payments::RCONSTANCIA(*f.ctx, reports, "A-1", kTarget, static_cast<int>(2000 + kTarget % 25), sequence);
        const double reportSeconds = secondsSince(t0);
        t0 = Clock::now();
        const long long rows = SelectCertificate(*f.db);
        sqlTotal += secondsSince(t0);
        if (!produced || rows != 3 || reports.finished().back().document.pages.at(0).findText("Operación") == nullptr) {
            state.SkipWithError(produced ? "the select read other rows" : "certificate not printed");
            break;
        }
        state.SetIterationTime(reportSeconds);
        reportTotal += reportSeconds;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["report_ms"] = reportTotal / n * 1e3;
    state.counters["select_ms"] = sqlTotal / n * 1e3;
    state.counters["ratio"] = reportTotal / sqlTotal;
    state.SetLabel("RCONSTANCIA recorded / plain SELECT (target < 3)");
}
BENCHMARK(BM_PrintCertificate)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
