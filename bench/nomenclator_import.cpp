// Import of a 2 000-line nomenclator file (read, check, replace the official codes in one
// transaction) against the raw cost of writing the same rows. Target: under one second.
#include "db/DataFile.h"
#include "db/Pinicio.h"
#include "db/Recordset.h"
#include "nomenclator/NomenclatorFile.h"
#include "nomenclator/NomenclatorImport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <fstream>

using namespace tarvi;
using namespace tarvi::nomenclator;

namespace {

constexpr int kLines = 2000;

struct Fixture {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/";
    std::string file = folder + "nomenclador.txt";
    std::unique_ptr<db::Database> database;
    ScriptedDialogs dialogs;
    NullStatus status;
    std::unique_ptr<Context> ctx;

    Fixture() {
        database = db::OpenDataFile(folder).db;
        ctx = std::make_unique<Context>(Context{*database, dialogs, status});
        PINICIO(*ctx);
        std::ofstream out(file, std::ios::binary);
        for (int code = 1; code <= kLines; ++code) {
            out << code << "|CONCEPTO DE LA OPERACION " << code << "|DESCRIPCION LARGA DE LA OPERACION NUMERO " << code
                << "|LEY IMPOSITIVA ART " << code << "|DECRETO REGLAMENTARIO " << code
                << "|SOBRE EL VALOR DEL ACTO SEGUN TABLA DE VALUACIONES|100|1|0.01|50|0";
            for (int y = 2015; y <= 2024; ++y)
                out << "|0.0" << (y - 2014) << "|" << 100 * (y - 2014) << ".25|" << (y - 2014) << ".5";
            out << "|" << code % 2 << "\r\n";
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The whole import: read and check the file, delete the official codes, write 2 000 rows.
void BM_ImportNomenclator(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!ImportNomenclatorFile(*f.ctx, f.file)) {
            state.SkipWithError("import refused");
            return;
        }
    }
    state.counters["rows"] = kLines;
}
BENCHMARK(BM_ImportNomenclator)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reading and checking the file alone.
void BM_ReadNomenclatorFile(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadNomenclatorFile(f.file).rows.size());
}
BENCHMARK(BM_ReadNomenclatorFile)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same rows through the recordset layer, rows already in memory: delete, add, update.
void BM_RecordsetInsertRows(benchmark::State& state) {
    Fixture& f = fixture();
    const std::vector<NomenclatorRow> rows = ReadNomenclatorFile(f.file).rows;
    for (auto _ : state) {
        db::Transaction tx(*f.database);
        db::Recordset opera(*f.database, "OPERA", "IOPERA", db::Recordset::Mode::ReadWrite);
        bool written = true;
        for (bool more = opera.moveFirst(); more; more = opera.moveNext())
            written = opera.remove() == db::WriteResult::Done && written;
        for (const NomenclatorRow& row : rows) {
            written = opera.addNew() == db::WriteResult::Done && written;
            WriteNomenclatorRow(opera, row, true);
            written = opera.update() == db::WriteResult::Done && written;
        }
        if (!written)
            state.SkipWithError("a write failed");
        tx.commit();
    }
}
BENCHMARK(BM_RecordsetInsertRows)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: one prepared INSERT of all 42 columns, bound and stepped 2 000 times.
void BM_RawSqlInsertRows(benchmark::State& state) {
    Fixture& f = fixture();
    const std::vector<NomenclatorRow> rows = ReadNomenclatorFile(f.file).rows;
    std::string columns = "OperaNro, OperaConcepto, OperaDescrip, OperaNorma1, OperaNorma2, OperaCalculo, "
                          "OperaBaseImp, OperaTipo, OperaAlic, OperaMinimo, OperaImpFijo";
    std::string marks = "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
    for (int y = 2015; y <= 2024; ++y) {
        columns += ", " + AlicColumn(y) + ", " + MinColumn(y) + ", " + FijoColumn(y);
        marks += ", ?, ?, ?";
    }
    columns += ", OperaInmue";
    marks += ", ?";
    sqlite3* h = f.database->handle();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(h, ("INSERT INTO OPERA (" + columns + ") VALUES (" + marks + ")").c_str(), -1, &insert, nullptr);
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE; DELETE FROM OPERA;", nullptr, nullptr, nullptr);
        for (const NomenclatorRow& r : rows) {
            int i = 1;
            sqlite3_bind_int(insert, i++, r.nro);
            for (const std::string* t : {&r.concepto, &r.descrip, &r.norma1, &r.norma2, &r.calculo})
                sqlite3_bind_text(insert, i++, t->c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(insert, i++, r.baseImp.raw());
            sqlite3_bind_int(insert, i++, r.tipo);
            for (Money m : {r.alic, r.minimo, r.impFijo})
                sqlite3_bind_int64(insert, i++, m.raw());
            for (const NomenclatorYear& v : r.years)
                for (Money m : {v.alic, v.minimo, v.fijo})
                    sqlite3_bind_double(insert, i++, m.toDouble());
            sqlite3_bind_int(insert, i++, r.inmue);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
}
BENCHMARK(BM_RawSqlInsertRows)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
