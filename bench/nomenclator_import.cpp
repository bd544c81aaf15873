// Import of a 2 000-line nomenclator file (read, check, replace the official codes in one
// transaction) against the raw cost of writing the same rows. Target: under one second.
#include "db/DataFile.h"
#include "db/Pinicio.h"
#include "db/Recordset.h"
#include "nomenclator/NomenclatorFile.h"
#include "nomenclator/NomenclatorImport.h"
#include "support/Ratio.h"

#include <stdexcept>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <fstream>

using namespace tarvi;
using namespace tarvi::nomenclator;

namespace {

// Lines written to the file, one per code from 1 to 2 000; the same number is reported as the rows
// counter.
constexpr int kLines = 2000;

// Built once through fixture(): a temporary folder with a data file upgraded by PINICIO, and a
// generated nomenclator file that every repetition imports again.
struct Fixture {
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir must stay above folder and folder above
    // file, or the paths would be built from unset values.
    std::string folder = dir.path().toStdString() + "/";
    std::string file = folder + "nomenclador.txt";
    std::unique_ptr<db::Database> database;
    ScriptedDialogs dialogs;
    NullStatus status;
    // Declared below database because it refers to it; destruction runs in reverse order, so the
    // context goes first.
    std::unique_ptr<Context> ctx;

    Fixture() {
        database = db::OpenDataFile(folder).db;
        ctx = std::make_unique<Context>(Context{*database, dialogs, status});
        // The import needs an upgraded file; a failure throws from the first fixture() call.
        if (!PINICIO(*ctx).ok())
            throw std::runtime_error("bench upgrade");
        std::ofstream out(file, std::ios::binary);
        for (int code = 1; code <= kLines; ++code) {
            // Each line is pipe-separated: the code, five texts, five fixed numbers, three figures
            // for each year from 2015 to 2024, and a final flag. That makes 42 fields, as many as
            // RawInsert's columns.
            out << code << "|CONCEPTO DE LA OPERACION " << code << "|DESCRIPCION LARGA DE LA OPERACION NUMERO " << code
                << "|LEY IMPOSITIVA ART " << code << "|DECRETO REGLAMENTARIO " << code
                << "|SOBRE EL VALOR DEL ACTO SEGUN TABLA DE VALUACIONES|100|1|0.01|50|0";
            // For 2017, y - 2014 is 3, which gives |0.03|300.25|3.5.
            for (int y = 2015; y <= 2024; ++y)
                out << "|0.0" << (y - 2014) << "|" << 100 * (y - 2014) << ".25|" << (y - 2014) << ".5";
            // The flag is 0 for even codes and 1 for odd ones; binary mode keeps the \r\n as
            // written.
            out << "|" << code % 2 << "\r\n";
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The same rows through the recordset layer, rows already in memory: delete, add, update.
bool RecordsetInsertRows(db::Database& database, const std::vector<NomenclatorRow>& rows) {
    db::Transaction tx(database);
    db::Recordset opera(database, "OPERA", "IOPERA", db::Recordset::Mode::ReadWrite);
    bool written = true;
    // written sits after && so that one failed write does not short-circuit the calls after it; it
    // only records that some failure happened.
    for (bool more = opera.moveFirst(); more; more = opera.moveNext())
        written = opera.remove() == db::WriteResult::Done && written;
    for (const NomenclatorRow& row : rows) {
        written = opera.addNew() == db::WriteResult::Done && written;
        WriteNomenclatorRow(opera, row, true);
        written = opera.update() == db::WriteResult::Done && written;
    }
    // True only when the commit and every remove, addNew and update succeeded.
    return tx.commit() && written;
}

// The floor: one prepared INSERT of all 42 columns, bound and stepped 2 000 times.
class RawInsert {
public:
    explicit RawInsert(db::Database& database) : h_(database.handle()) {
        std::string columns = "OperaNro, OperaConcepto, OperaDescrip, OperaNorma1, OperaNorma2, OperaCalculo, "
                              "OperaBaseImp, OperaTipo, OperaAlic, OperaMinimo, OperaImpFijo";
        std::string marks = "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
        // Thirty year columns bring the eleven fixed ones plus OperaInmue to 42; run() binds in
        // exactly this column order.
        for (int y = 2015; y <= 2024; ++y) {
            columns += ", " + AlicColumn(y) + ", " + MinColumn(y) + ", " + FijoColumn(y);
            marks += ", ?, ?, ?";
        }
        columns += ", OperaInmue";
        marks += ", ?";
        sqlite3_prepare_v2(h_, ("INSERT INTO OPERA (" + columns + ") VALUES (" + marks + ")").c_str(), -1, &insert_,
                           nullptr);
    }
    ~RawInsert() { sqlite3_finalize(insert_); }

    void run(const std::vector<NomenclatorRow>& rows) {
        // BEGIN IMMEDIATE takes the write lock first, and emptying OPERA lets every run insert the
        // same codes afresh.
        sqlite3_exec(h_, "BEGIN IMMEDIATE; DELETE FROM OPERA;", nullptr, nullptr, nullptr);
        for (const NomenclatorRow& r : rows) {
            int i = 1;
            sqlite3_bind_int(insert_, i++, r.nro);
            // SQLITE_STATIC makes SQLite use the strings in place, so rows must outlive the step;
            // the caller's vector does.
            for (const std::string* t : {&r.concepto, &r.descrip, &r.norma1, &r.norma2, &r.calculo})
                sqlite3_bind_text(insert_, i++, t->c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(insert_, i++, r.baseImp.raw());
            sqlite3_bind_int(insert_, i++, r.tipo);
            for (Money m : {r.alic, r.minimo, r.impFijo})
                sqlite3_bind_int64(insert_, i++, m.raw());
            // Year figures are bound as doubles, while the fixed money fields above are bound as
            // raw integers.
            for (const NomenclatorYear& v : r.years)
                for (Money m : {v.alic, v.minimo, v.fijo})
                    sqlite3_bind_double(insert_, i++, m.toDouble());
            sqlite3_bind_int(insert_, i++, r.inmue);
            sqlite3_step(insert_);
            sqlite3_reset(insert_);
        }
        sqlite3_exec(h_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* h_;
    sqlite3_stmt* insert_ = nullptr;
};

// The whole import (read and check the file, delete the official codes, write 2 000 rows)
// against the raw writes of the same rows; beside them the file read alone and the writes
// through the recordset layer.
void BM_ImportNomenclator(benchmark::State& state) {
    Fixture& f = fixture();
    // Read once and untimed, so the raw and recordset writes start from rows already in memory.
    const std::vector<NomenclatorRow> rows = ReadNomenclatorFile(f.file).rows;
    RawInsert raw(*f.database);
    bench::Ratio ratio("import", "raw_inserts");
    double readTotal = 0, recordsetTotal = 0;
    for (auto _ : state) {
        bool imported = false, written = false;
        ratio.program(state, [&] { imported = ImportNomenclatorFile(*f.ctx, f.file); });
        ratio.raw([&] { raw.run(rows); });
        // DoNotOptimize keeps this read alive; its time feeds only read_file_ms, not the ratio.
        readTotal += bench::Ratio::time([&] { benchmark::DoNotOptimize(ReadNomenclatorFile(f.file).rows.size()); });
        recordsetTotal += bench::Ratio::time([&] { written = RecordsetInsertRows(*f.database, rows); });
        // One refused import or failed recordset write marks the benchmark as errored.
        if (!imported || !written)
            state.SkipWithError("import refused or a write failed");
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["read_file_ms"] = readTotal / n * 1e3;
    state.counters["recordset_inserts_ms"] = recordsetTotal / n * 1e3;
    state.counters["rows"] = kLines;
    ratio.report(state, "nomenclator import of 2 000 lines / raw inserts of the same rows (target: under 1 s)");
}
BENCHMARK(BM_ImportNomenclator)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
