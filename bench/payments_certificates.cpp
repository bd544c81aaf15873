// Certificates of an agent with 500 deeds a month, each deed with its certificate (numbered
// from 1 in each year) and two lines, stored month after month as the program writes them:
// (a) PGENERACONSTANCIA for a new deed, on 10 years of history, against hand-written SQL doing
//     the same reads and writes in one transaction; target: within three times the SQL.
// (b) RCONSTANCIA of one certificate, recorded without painting, on 1 and on 10 years of
//     history, against keyed SELECTs of the same rows (the certificate, its deed, the agent,
//     the taxpayer and locality, the deed's lines); target: under 20 ms and the same on both
//     histories.
// The deeds drawn for in (a) are given back their blank certificates before each repetition.
#include "common/ReportService.h"
#include "db/DeedRecords.h"
#include "payments/CertificateReport.h"
#include "payments/Certificates.h"
#include "support/BenchFile.h"
#include "support/Ratio.h"
#include "support/RawSql.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <string>

using namespace tarvi;

namespace {

constexpr int kFirstYear = 2015;
constexpr int kMonthDeeds = 500;
constexpr int kYearDeeds = 12 * kMonthDeeds;
constexpr int kSpare = 1000;   // headers of the last month without a certificate, drawn for one by one
constexpr int kDraws = 200;    // draws of one repetition (two spares each)

// Builds one agent, one locality and one taxpayer, then `years * 12` certified months and a last
// month of spares, all in one transaction; a failed commit throws. For 10 years the certified
// months cover 2015 to 2024 and the spares fall in 2025.
struct File : bench::BenchFile {
    int years;
    explicit File(int historyYears) : BenchFile("GX_DATA.MDB"), years(historyYears) {
        db::Transaction tx(*db);
        // The agent's floor (MaeConsAno, MaeConsNro) counts in DrawBySql only for draws in its own
        // year, so draws in the spare year are numbered from the certificates alone.
        exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeConsAno, MaeConsNro) VALUES "
             "('A-1', 'ESCRIBANIA', 201234567860000, 2000, 10)");
        exec("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (1, 'CAPITAL')");
        exec("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronCuitCont, PadronCalleCont, PadronLocCod) VALUES "
             "(1, 'CONTRIBUYENTE', 202222222220000, 'CALLE', 1)");
        // Months 0 to `years * 12 - 1`, each with 500 deeds that already carry their certificates.
        for (int k = 0; k < years * 12; ++k)
            month(k, kMonthDeeds, true);
        // The spare month takes index `years * 12`, so its deeds start at firstSpare() and its
        // year is lastYear(); for 10 years these are deeds 60001 to 61000 of 2025.
        month(years * 12, kSpare, false);
        if (!tx.commit())
            throw std::runtime_error(db->lastError());
    }

    // Month k's deeds, numbered on from the earlier months: each header with its certificate,
    // then its two lines.
    void month(int k, int count, bool certified) {
        // Numbering steps by kMonthDeeds whatever `count` is, which works only because the larger
        // spare month comes last.
        const int first = k * kMonthDeeds + 1;
        const std::string y = std::to_string(kFirstYear + k / 12), m = std::to_string(k % 12 + 1);
        // The count of deeds before this year's first deed, used to restart certificate numbers
        // each year. For k = 13 (February 2016), first = 6501 and firstOfYear = 6000, so that
        // month gets certificates 501 to 1000, after January's 1 to 500.
        const std::string firstOfYear = std::to_string((k / 12) * kYearDeeds);
        // `n` counts `i` from `first` to `first + count - 1`; `l` yields the two line numbers used
        // by the PERDETA insert.
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
                              " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(first + count - 1) +
                              "), l(k) AS (VALUES (1), (2)) ";
        // Spares get certificate number 0, and year 0 below, so a draw finds them blank.
        const std::string number = certified ? "i - " + firstOfYear : "0";
        // One header per deed, dated the 4th of its month, carrying its certificate number and
        // year when certified.
        exec(n + "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, "
                 "DecMes, DecSec, PCabFecha, PCabTotalSel, PCabCantOper, PCabAnula, PCabImpreso, PCabBoleta, "
                 "PCabNroCons, PCabAnoCons, PCabPadNro) SELECT 'A-1', 'A', i, " + y + ", 0, 0, " + y + ", " + m +
             ", 0, printf('" + y + "-%02d-04', " + m + "), 12000000, 2, '', 0, 0, " + number + ", " +
             (certified ? y : "0") + ", 1 FROM n");
        if (certified)
            exec(n + "INSERT INTO CONSTANCIA (MaeAgente, ConstaAno, ConstaNro, PCabEsPro, PCabEsNro, PCabEsAno, "
                     "PCabEsBis, PCabEsSec, ConstaAnu) SELECT 'A-1', " + y + ", " + number + ", 'A', i, " + y +
                 ", 0, 0, 0 FROM n");
        // The cross join gives each deed two lines, and ORDER BY stores them deed by deed, as the
        // program writes them.
        exec(n + "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
                 "PDetOperaNro, PDetOperaDesc, PDetFecInst, PDetFecVen, PDetBImp, PDetImpSel, PDetPercibe, PDetAnula) "
                 "SELECT l.k, 'A-1', 'A', i, " + y + ", 0, 0, 100, 'COMPRAVENTA', '" + y + "-01-01', '" + y +
             "-02-05', 500000000, 60000000, 'S', 0 FROM n, l ORDER BY i, l.k");
    }

    int lastYear() const { return kFirstYear + years; }
    int firstSpare() const { return years * 12 * kMonthDeeds + 1; }
    // The spares lose what earlier draws gave them, through the indexes.
    void blankSpares() {
        const std::string y = std::to_string(lastYear());
        // The filter names the leading key columns so the reset reaches the spares through the
        // index.
        exec("UPDATE PERCABE SET PCabNroCons = 0, PCabAnoCons = 0 WHERE MaeAgente = 'A-1' AND PCabEsPro = 'A' AND "
             "PCabEsNro >= " + std::to_string(firstSpare()) + " AND PCabEsAno = " + y);
        // Only drawn certificates are in lastYear(), because certified months end the year before,
        // so this removes just what earlier draws added.
        exec("DELETE FROM CONSTANCIA WHERE MaeAgente = 'A-1' AND ConstaAno = " + y);
    }
};

// The same reads and writes as the draw, by hand, in one transaction.
long DrawBySql(db::Database& db, const DeedKey& d) {
    // Mirrors the draw step by step inside one BEGIN IMMEDIATE transaction: reading the deed's
    // headers, finding the highest number of the year, applying the agent's floor, inserting the
    // certificate and stamping it on the header. It returns the new number.
    sqlite3* h = db.handle();
    auto prepare = [h](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
        return s;
    };
    // The header read binds five key fields because it reads every sequence of the deed. The
    // insert and update bind the sixth, the sequence, as well.
    auto bindDeed = [&](sqlite3_stmt* s, int fields) {
        sqlite3_bind_text(s, 1, d.agent.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, d.protocol.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 3, d.number);
        sqlite3_bind_int64(s, 4, d.year);
        sqlite3_bind_int64(s, 5, d.bis);
        if (fields == 6)
            sqlite3_bind_int64(s, 6, d.sequence);
    };
    // IMMEDIATE takes the write lock before the first read, so the number read and the number
    // written come from the same state.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The rows are stepped to the end and discarded. Only the cost of the read is wanted.
    sqlite3_stmt* held = prepare("SELECT PCabAnoCons, PCabNroCons FROM PERCABE INDEXED BY IPERCABE WHERE MaeAgente = "
                                 "?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 "
                                 "ORDER BY PCabEsSec");
    bindDeed(held, 5);
    while (sqlite3_step(held) == SQLITE_ROW) {
    }
    sqlite3_finalize(held);
    // The highest number of the agent's year, read by descending index with LIMIT 1. With no
    // certificate yet in the year, `highest` stays 0.
    sqlite3_stmt* top = prepare("SELECT ConstaNro FROM CONSTANCIA INDEXED BY ICONSTUS1 WHERE MaeAgente = ?1 AND "
                                "ConstaAno = ?2 ORDER BY ConstaNro DESC LIMIT 1");
    sqlite3_bind_text(top, 1, d.agent.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(top, 2, d.year);
    long highest = sqlite3_step(top) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(top, 0)) : 0;
    sqlite3_finalize(top);
    sqlite3_stmt* floor = prepare("SELECT MaeConsAno, MaeConsNro FROM MAESTRO WHERE MaeAgente = ?1");
    sqlite3_bind_text(floor, 1, d.agent.c_str(), -1, SQLITE_TRANSIENT);
    // The floor only raises the number, and only when its year matches. If the floor were 10 for
    // the same year with no certificates, the next number would be 11.
    if (sqlite3_step(floor) == SQLITE_ROW && sqlite3_column_int64(floor, 0) == d.year)
        highest = std::max(highest, static_cast<long>(sqlite3_column_int64(floor, 1)));
    sqlite3_finalize(floor);
    const long number = highest + 1;
    // ?4 is bound once and also serves as ConstaAno, so the certificate's year is always the
    // deed's year.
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

// Uses the 10-year file and blanks the spares first, so a repeated run starts from blank deeds
// again.
void BM_DrawCertificate(benchmark::State& state) {
    File& f = bench::FileFor<File>(10);
    f.blankSpares();
    const auto spare = [&](int i) { return DeedKey{"A-1", "A", f.firstSpare() + i, f.lastYear(), 0, 0}; };
    int next = 0;
    bench::Ratio ratio("procedure", "sql");
    // Each repetition takes two different spares, one for the program and one for the SQL, so
    // neither draws for a deed the other has already given a certificate.
    for (auto _ : state) {
        // Two spares must remain. With kDraws repetitions, 400 of the 1000 spares are used.
        if (next + 2 > kSpare) {
            state.SkipWithError("no spare deed left");
            break;
        }
        payments::CertificateDraw drawn;
        ratio.program(state, [&] { drawn = payments::PGENERACONSTANCIA(*f.ctx, spare(next++)); });
        long bySql = 0;
        ratio.raw([&] { bySql = DrawBySql(*f.db, spare(next++)); });
        // The program must report Drawn and the SQL must return a positive number, or the run is
        // marked failed.
        if (drawn.result != payments::CertificateDraw::Result::Drawn || bySql <= 0)
            state.SkipWithError("draw failed");
    }
    ratio.report(state, "PGENERACONSTANCIA / hand-written SQL, 10 years of history (target < 3)");
}
BENCHMARK(BM_DrawCertificate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kDraws);

// The rows the certificate prints, each reached by its key.
class CertificateSelects {
public:
    // Prepares the six keyed statements once. run() rebinds and resets them on each call.
    explicit CertificateSelects(db::Database& db)
        : certificate_(db.handle(), "SELECT PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis FROM CONSTANCIA INDEXED BY "
                                    "ICONSTANCIA WHERE MaeAgente = ?1 AND ConstaAno = ?2 AND ConstaNro = ?3"),
          deed_(db.handle(), "SELECT " + bench::FieldList(db::PercabeMap()) + " FROM PERCABE INDEXED BY IPERCABE WHERE MaeAgente = ?1 AND "
                             "PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND "
                             "PCabEsSec = ?6 AND PCabAnoCons = ?7 AND PCabNroCons = ?8"),
          agent_(db.handle(), "SELECT MaeCuit, MaeNombre FROM MAESTRO INDEXED BY IMAESTRO WHERE MaeAgente = ?1"),
          taxpayer_(db.handle(), "SELECT PadronCuitCont, PadronNomCont, PadronCalleCont, PadronPuertaCont, "
                                 "PadronPisoCont, PadronDptoCont, PadronOficCont, PadronLocCod FROM PADRON INDEXED BY "
                                 "IPADRON WHERE PadronNro = ?1"),
          locality_(db.handle(), "SELECT LocDes FROM LOCALIDAD INDEXED BY ILOCALIDAD WHERE LocCod = ?1"),
          lines_(db.handle(), "SELECT PDetOperaNro, PDetOperaDesc, PDetFecInst, PDetFecVen, PDetBImp, PDetImpSel, "
                              "PDetPercibe FROM PERDETA INDEXED BY IPERDETA1 WHERE MaeAgente = ?1 AND PCabEsPro = ?2 "
                              "AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND PCabEsSec = ?6") {}

    // The rows read: the deed and its lines.
    long long run(const std::string& agent, long number, int year, int sequence, std::int64_t& sum) {
        long long rows = 0;
        // Looks the certificate up by agent, year and number. Its four columns identify the deed.
        certificate_.bind(1, agent).bind(2, year).bind(3, number);
        if (certificate_.step()) {
            sqlite3_stmt* c = certificate_.get();
            deed_.bind(1, agent);
            lines_.bind(1, agent);
            // Columns 0 to 3 (protocol, number, year, bis) go to parameters 2 to 5 of both the
            // deed and the lines.
            for (int i = 0; i < 4; ++i) {
                sqlite3_bind_value(deed_.get(), i + 2, sqlite3_column_value(c, i));
                sqlite3_bind_value(lines_.get(), i + 2, sqlite3_column_value(c, i));
            }
            // The deed must also carry this certificate's year and number, so a blank or re-drawn
            // header yields no rows.
            deed_.bind(6, sequence).bind(7, year).bind(8, number);
            lines_.bind(6, sequence);
            while (deed_.step()) {
                ++rows;
                sum += deed_.readRow();
                // The agent's row is read again for each deed row, as the report reads it per
                // deed.
                agent_.bind(1, agent).readAll(sum);
                // The taxpayer key is read at the position PCabPadNro takes in the mapped field
                // list, the same list the deed's SELECT names.
                taxpayer_.bind(1, sqlite3_column_int64(deed_.get(), PadronColumn()));
                if (taxpayer_.step()) {
                    sum += taxpayer_.readRow();
                    // Column 7 is PadronLocCod in the taxpayer SELECT.
                    locality_.bind(1, sqlite3_column_int64(taxpayer_.get(), 7)).readAll(sum);
                }
                taxpayer_.reset();
                // One deed row plus its two lines makes 3, the count BM_PrintCertificate expects.
                rows += lines_.readAll(sum);
            }
            deed_.reset();
        }
        certificate_.reset();
        return rows;
    }

private:
    // Scans the field list on each call and falls back to column 0 when the field is absent.
    static int PadronColumn() {
        const auto& fields = db::PercabeMap().fields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (std::string(fields[i].name) == "PCabPadNro")
                return static_cast<int>(i);
        return 0;
    }
    bench::Prepared certificate_, deed_, agent_, taxpayer_, locality_, lines_;
};

void BM_PrintCertificate(benchmark::State& state) {
    File& f = bench::FileFor<File>(static_cast<int>(state.range(0)));
    // A certificate from the middle of the history.
    const int year = kFirstYear + f.years / 2;
    // Certificate 3000 of its year. In 2015 it is deed 3000 (June). In 2020 it is deed 5 × 6000 +
    // 3000 = 33000, so both histories read a deed from mid-year.
    const long number = kYearDeeds / 2;
    CertificateSelects selects(*f.db);
    bench::Ratio ratio("report", "select");
    std::int64_t sum = 0;
    for (auto _ : state) {
        // A fresh report service each repetition, so finished() holds this repetition's document.
        ScriptedReports reports;
        reports.nextDestination(ReportDestination::Screen);
        int sequence = 0;
        bool produced = false;
        ratio.program(state, [&] { produced = payments::RCONSTANCIA(*f.ctx, reports, "A-1", number, year, sequence); });
        long long rows = 0;
        ratio.raw([&] { rows = selects.run("A-1", number, year, 0, sum); });
        // The program must produce a page containing "Operación" and the selects must read exactly
        // 3 rows, or the run stops.
        if (!produced || rows != 3 || reports.finished().back().document.pages.at(0).findText("Operación") == nullptr) {
            state.SkipWithError(produced ? "the selects read other rows" : "certificate not printed");
            break;
        }
    }
    // Keeps the values read from being discarded as unused.
    benchmark::DoNotOptimize(sum);
    ratio.report(state, "RCONSTANCIA recorded / keyed SELECTs (target: under 20 ms, the same at 1 and 10 years)");
}
BENCHMARK(BM_PrintCertificate)->ArgName("years")->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
