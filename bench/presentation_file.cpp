// The submission file of a large statement: 2 000 deeds with taxpayers, 6 000 operation lines,
// 2 000 parcels in 1 000 groups (folder pre-answered), against the raw work in the same run:
// plain prepared SELECTs of the same rows, one prepared INSERT of the same lines in one
// transaction, the lines read back in their order (the file is written from the staged rows)
// and the same bytes written the same safe way; each read through the index the program uses.
// Target: PGENERAARCHIVO within 1.3 times the raw work.
#include "common/Dialogs.h"
#include "db/Context.h"
#include "db/Database.h"
#include "db/Pinicio.h"
#include "db/Schema.h"
#include "presentation/SubmissionFile.h"
#include "support/Ratio.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvi;

namespace {


// Each deed has 3 lines, so 6000 PERDETA rows in all.
constexpr int kDeeds = 2000;
constexpr int kLinesPerDeed = 3;
constexpr int kGroupDeeds = 1000;  // deeds 1..1000 have one group of two parcels
// Must match the DECLARA row inserted in fill(): agent S-0123, 2024, month 3, sequence 0.
const StatementKey kKey{"S-0123", 2024, 3, 0};

// A fresh data file in a temporary directory: the shipped schema, then PINICIO, then the
// statement's rows. A failure at any step throws.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    NullStatus status;
    std::unique_ptr<Context> ctx;

    Bench() {
        auto r = db::Database::open(dir.filePath("GX_DATA.MDB").toStdString(), "bench-key", true);
        if (!r.db || !db::CreateShippedSchema(*r.db))
            throw std::runtime_error("data file");
        db = std::move(r.db);
        ctx = std::make_unique<Context>(Context{*db, dialogs, status});
        if (!PINICIO(*ctx).ok())
            throw std::runtime_error("bench upgrade");
        fill();
    }

    void exec(const std::string& sql) {
        if (!db->exec(sql))
            throw std::runtime_error(db->lastError() + " in " + sql);
    }

    void fill() {
        db::Transaction tx(*db);
        // The prefix is left open: each use appends the upper bound and the closing parenthesis.
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
        exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit) VALUES ('S-0123', 'ESCRIBANIA', 201234567890000)");
        exec("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecCantEsc) VALUES ('S-0123', 2024, 3, 0, 2000)");
        // 50 localities, reached by taxpayers through `1 + i % 50`.
        exec(n + "50) INSERT INTO LOCALIDAD (LocCod, LocPos, LocDes) SELECT i, '5000', 'LOCALIDAD ' || i FROM n");
        // 500 taxpayers. Taxpayer `i` is in locality `1 + i % 50`, so taxpayer 50 is in locality
        // 1.
        exec(n + "500) INSERT INTO PADRON (PadronNro, PadronNomCont, PadronTipo, PadronCuitCont, PadronCalleCont, "
                 "PadronPuertaCont, PadronLocCod) SELECT i, 'CONTRIBUYENTE ' || i, 1, (20000000000 + i) * 10000, "
                 "'CALLE', i, 1 + i % 50 FROM n");
        // Deed `i` refers to taxpayer `1 + i % 500`, so deeds 499 and 999 share taxpayer 500.
        exec(n + std::to_string(kDeeds) +
             ") INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, DecAno, "
             "DecMes, DecSec, PCabFecha, PCabTotalSel, PCabCantOper, PCabAnula, PCabPadNro) SELECT 'S-0123', 'A', "
             "i, 2024, 0, 0, 2024, 3, 0, '2024-03-05', 450000, 3, '', 1 + i % 500 FROM n");
        exec(n + std::to_string(kDeeds * kLinesPerDeed) +
             ") INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
             "PDetOperaNro, PDetOperaDesc, PDetAlic, PDetProvin, PDetFecInst, PDetBImp, PDetImpSel, PDetPercibe, "
             "PDetObs, PDetOperaCalc) SELECT 1 + (i - 1) % 3, 'S-0123', 'A', 1 + (i - 1) / 3, 2024, 0, 0, 101, "
             "'COMPRAVENTA DE INMUEBLES', 15000, 'S', '2024-03-01', 10000000, 150000, 'S', '', ' ' FROM n");
        exec(n + std::to_string(kGroupDeeds) +
             ") INSERT INTO PERPADRON (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, PCABESBIS, PCABESSEC, "
             "PPADOPERANRO, PPADTOTAL, PPADCONFIR, PPADDETNRO) SELECT 1, 'S-0123', 'A', i, 2024, 0, 0, 101, 2000, "
             "'S', 1 FROM n");
        exec(n + std::to_string(kGroupDeeds * 2) +
             ") INSERT INTO PERPADRON1 (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, PCABESBIS, PCABESSEC, "
             "PPADLIN, PPADCERT, PPADPADLET, PPADPADREG, PPADPADPAD, PPADTINMUE, PPADVALFIS, PPADIMPORTE) "
             "SELECT 1, 'S-0123', 'A', 1 + (i - 1) / 2, 2024, 0, 0, 1 + (i - 1) % 2, 12345678, 'A', 1, i, 'U', "
             "1000, 1000 FROM n");
        tx.commit();
    }
};

// Runs a prepared statement with bound values to its end, touching every column.
struct Select {
    sqlite3_stmt* stmt = nullptr;
    Select(sqlite3* h, const char* sql) {
        if (sqlite3_prepare_v2(h, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
    }
    ~Select() { sqlite3_finalize(stmt); }
    // Returns the rows' first-column values; `bytes` counts what was read.
    std::vector<sqlite3_int64> run(const std::vector<sqlite3_int64>& ints, const char* text, std::size_t& bytes) {
        int p = 1;
        if (text)
            sqlite3_bind_text(stmt, p++, text, -1, SQLITE_STATIC);
        for (auto v : ints)
            sqlite3_bind_int64(stmt, p++, v);
        std::vector<sqlite3_int64> first;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Only the first column is collected, so SELECTs whose results drive later reads put
            // that key first (PCabEsNro, PadronLocCod, PPADNRO).
            first.push_back(sqlite3_column_int64(stmt, 0));
            for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        }
        sqlite3_reset(stmt);
        return first;
    }
};

// The same rows as the generation reads, by plain prepared SELECTs.
std::size_t rawSelects(sqlite3* h) {
    std::size_t bytes = 0;
    Select sistema(h, "SELECT * FROM SISTEMA INDEXED BY ISISTEMA WHERE SistemaNro >= 0 ORDER BY SistemaNro");
    Select maestro(h, "SELECT * FROM MAESTRO INDEXED BY IMAESTRO WHERE MaeAgente = ?");
    Select declara(h, "SELECT * FROM DECLARA INDEXED BY IDECLARA WHERE MaeAgente = ? AND DecAno = ? AND DecMes = ? AND DecSec = ?");
    // Number and taxpayer lead the columns, so the loop below reads them at positions 0 and 1.
    Select percabe(h, "SELECT PCabEsNro, PCabPadNro, * FROM PERCABE INDEXED BY IPERCABE1 WHERE MaeAgente = ? AND DecAno = ? AND DecMes = ? "
                      "AND DecSec = ?");
    Select padron(h, "SELECT PadronLocCod, * FROM PADRON INDEXED BY IPADRON WHERE PadronNro = ?");
    Select localidad(h, "SELECT * FROM LOCALIDAD INDEXED BY ILOCALIDAD WHERE LocCod = ?");
    Select perdeta(h, "SELECT * FROM PERDETA INDEXED BY IPERDETA1 WHERE MaeAgente = ? AND PCabEsPro = 'A' AND PCabEsNro = ? AND "
                      "PCabEsAno = ? AND PCabEsBis = ? AND PCabEsSec = ?");
    Select perpadron(h, "SELECT PPADNRO, * FROM PERPADRON INDEXED BY IPERPADRON2 WHERE MAEAGENTE = ? AND PCABESPRO = 'A' AND PCABESNRO = ? "
                        "AND PCABESANO = ? AND PCABESBIS = ? AND PCABESSEC = ?");
    Select perpadron1(h, "SELECT * FROM PERPADRON1 INDEXED BY IPERPADRON11 WHERE PPADNRO = ? AND MAEAGENTE = ? AND PCABESPRO = 'A' AND "
                         "PCABESNRO = ? AND PCABESANO = ? AND PCABESBIS = ? AND PCABESSEC = ? ORDER BY PPADLIN");
    // The text parameter binds first: put the agent before the numbers.
    sistema.run({}, nullptr, bytes);
    maestro.run({}, "S-0123", bytes);
    declara.run({2024, 3, 0}, "S-0123", bytes);
    // Stepped by hand, because each deed row drives the reads of its taxpayer, lines and groups.
    sqlite3_stmt* deeds = percabe.stmt;
    sqlite3_bind_text(deeds, 1, "S-0123", -1, SQLITE_STATIC);
    sqlite3_bind_int64(deeds, 2, 2024);
    sqlite3_bind_int64(deeds, 3, 3);
    sqlite3_bind_int64(deeds, 4, 0);
    while (sqlite3_step(deeds) == SQLITE_ROW) {
        for (int c = 0, n = sqlite3_column_count(deeds); c < n; ++c)
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(deeds, c));
        const sqlite3_int64 number = sqlite3_column_int64(deeds, 0);
        const sqlite3_int64 taxpayer = sqlite3_column_int64(deeds, 1);
        // Each taxpayer row found leads to its locality, one keyed read per deed.
        for (auto loc : padron.run({taxpayer}, nullptr, bytes))
            localidad.run({loc}, nullptr, bytes);
        perdeta.run({number, 2024, 0, 0}, "S-0123", bytes);
        for (auto group : perpadron.run({number, 2024, 0, 0}, "S-0123", bytes)) {
            // PPADNRO leads the key: bind it before the agent.
            sqlite3_stmt* s = perpadron1.stmt;
            sqlite3_bind_int64(s, 1, group);
            sqlite3_bind_text(s, 2, "S-0123", -1, SQLITE_STATIC);
            sqlite3_bind_int64(s, 3, number);
            sqlite3_bind_int64(s, 4, 2024);
            sqlite3_bind_int64(s, 5, 0);
            sqlite3_bind_int64(s, 6, 0);
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0, n = sqlite3_column_count(s); c < n; ++c)
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(s, c));
            sqlite3_reset(s);
        }
    }
    // Resets the deeds statement at the end.
    sqlite3_reset(deeds);
    return bytes;
}

// A staged line as the program reads it back: its agent, statement, number, type and text.
struct Line {
    std::string agent;
    int year, month, sequence, number, type;
    std::string text;
};

// Reads the staged lines in key order. Each text is built from the column's byte count, so its
// whole value is kept.
std::vector<Line> stagedLines(sqlite3* h) {
    std::vector<Line> lines;
    Select s(h, "SELECT MaeAgente, DecAno, DecMes, DecSec, ArchivoNro, ArchivoLin, ArchivoChar FROM ARCHIVO INDEXED BY "
                "IARCHIVO ORDER BY MaeAgente, DecAno, DecMes, DecSec, ArchivoNro");
    const auto text = [&](int c) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, c)),
                           static_cast<std::size_t>(sqlite3_column_bytes(s.stmt, c)));
    };
    while (sqlite3_step(s.stmt) == SQLITE_ROW)
        lines.push_back({text(0), sqlite3_column_int(s.stmt, 1), sqlite3_column_int(s.stmt, 2),
                         sqlite3_column_int(s.stmt, 3), sqlite3_column_int(s.stmt, 4), sqlite3_column_int(s.stmt, 5),
                         text(6)});
    return lines;
}

// Replaces every staged row in one transaction. ArchivoNro is renumbered from 1 in read order
// under the fixed statement key, so the lines are stored in the order they were read. A failed
// step throws.
void rawInsert(sqlite3* h, const std::vector<Line>& lines) {
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "DELETE FROM ARCHIVO", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO ARCHIVO (MaeAgente, DecAno, DecMes, DecSec, ArchivoNro, ArchivoLin, ArchivoChar) "
                       "VALUES ('S-0123', 2024, 3, 0, ?, ?, ?)",
                       -1, &ins, nullptr);
    int n = 0;
    for (const Line& l : lines) {
        sqlite3_bind_int(ins, 1, ++n);
        sqlite3_bind_int(ins, 2, l.type);
        // SQLITE_STATIC is enough because `l.text` outlives the step and reset that use it.
        sqlite3_bind_text(ins, 3, l.text.data(), static_cast<int>(l.text.size()), SQLITE_STATIC);
        if (sqlite3_step(ins) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(h));
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_SubmissionFile(benchmark::State& state) {
    // A new data file per run, so each run starts from the same rows.
    Bench b;
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("S-0123_2024030.dat"));
    const std::string rawFile = out.filePath(QStringLiteral("raw.dat")).toStdString();
    bench::Ratio ratio("generation", "raw");
    double selectTotal = 0;
    std::size_t lineCount = 0;
    for (auto _ : state) {
        // The folder is answered before each generation and cleared after it, so an unexpected
        // extra folder dialog finds no queued answer.
        b.dialogs.nextFolder(out.path().toStdString());
        presentation::GenerationResult generated = presentation::GenerationResult::Failed;
        ratio.program(state, [&] { generated = presentation::PGENERAARCHIVO(*b.ctx, kKey, Money::fromUnits(1500)); });
        if (generated != presentation::GenerationResult::Generated)
            state.SkipWithError("not generated");
        b.dialogs.clear();

        // The lines and the generated file's bytes are taken outside the timed raw work. Only
        // inserting, reading back and writing them is timed.
        const std::vector<Line> lines = stagedLines(b.db->handle());
        lineCount = lines.size();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        ratio.raw([&] {
            // Timed inside the raw work and also totalled apart, to report the selects alone.
            selectTotal += bench::Ratio::time([&] { rawSelects(b.db->handle()); });
            rawInsert(b.db->handle(), lines);
            // Reading the lines back is part of the raw work, as the file is written from the
            // staged rows.
            if (stagedLines(b.db->handle()).size() != lines.size())
                state.SkipWithError("the raw lines were not read back");
            // Written as the program writes it: a new file synced to disk, then put in place.
            QSaveFile o(QString::fromStdString(rawFile));
            if (!o.open(QIODevice::WriteOnly) || o.write(bytes) != bytes.size() || !o.commit())
                state.SkipWithError("the raw file was not written");
        });
    }
    state.counters["lines"] = static_cast<double>(lineCount);
    // The average select time per repetition, in milliseconds.
    state.counters["selects_ms"] = selectTotal / static_cast<double>(state.iterations()) * 1e3;
    ratio.report(state, "PGENERAARCHIVO / raw selects + insert + write (target < 1.3)");
}
// Five repetitions.
BENCHMARK(BM_SubmissionFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
