// Whole-record reads and writes through the record maps against the same work done by field
// names: a walk of 100 000 PADRON rows read into records, and 10 000 inserts under one guard.
// Target: the map within 1.3 times the walk by field names.
#include "db/Database.h"
#include "db/Recordset.h"
#include "db/RegistryRecords.h"
#include "db/Schema.h"
#include "support/Ratio.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <string>

using namespace tarvi;
using namespace tarvi::db;

namespace {

// Each walk's row count is checked against this, so it must equal the number of rows walkFile
// generates.
constexpr int kRows = 100000;
constexpr int kInserts = 10000;

// The directory is declared before the database, so the database is destroyed first and closed
// before its directory is removed. The constructor throws if the open fails or the shipped schema
// cannot be made, with the database's error if it opened and the open's message if not.
struct File {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    explicit File(const char* name) {
        auto r = Database::open(dir.filePath(name).toStdString(), "bench-key", true);
        if (!r.db || !CreateShippedSchema(*r.db))
            throw std::runtime_error(r.db ? r.db->lastError() : r.message);
        db = std::move(r.db);
    }
};

// The function-local statics fill the file once per process, and every run of the walk benchmark
// reads the same rows.
File& walkFile() {
    static File file("maps.db");
    static bool filled = false;
    if (!filled) {
        Transaction tx(*file.db);
        // The recursive CTE yields i = 1 to kRows. The values are positional, so they follow the
        // column order of the table CreateShippedSchema makes; row 5, for example, gets PadronNro
        // 5, the name 'CONTRIBUYENTE 5' and door 5 % 2000 = 5.
        file.db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(kRows) +
                      ") INSERT INTO PADRON SELECT i, 'S-1', 'CONTRIBUYENTE ' || i, 1, (20000000000 + i) * 10000, "
                      "'CALLE', i % 2000, '1', 'A', '', 7 FROM n");
        tx.commit();
        filled = true;
    }
    return file;
}

// The two walks are compared by these totals. Integer fields and the tax id's digits add into
// numbers, and the text fields add their lengths into text.
struct Sum {
    long long rows = 0, numbers = 0;
    std::size_t text = 0;
    void add(const PadronRecord& r) {
        ++rows;
        numbers += r.padronNro + r.padronTipo + r.padronPuertaCont + r.padronLocCod + r.padronCuitCont.digits();
        text += r.maeAgente.size() + r.padronNomCont.size() + r.padronCalleCont.size() + r.padronPisoCont.size() +
                r.padronDptoCont.size() + r.padronOficCont.size();
    }
};

// One PadronRecord is reused for every row, so each row's cost is the map's read and not the
// building of a record. An empty table gives a Sum of zeros, because moveFirst then returns false.
Sum walkByMap(Database& db) {
    Sum s;
    Recordset rs(db, "PADRON", "IPADRON");
    PadronRecord r;
    for (bool ok = rs.moveFirst(); ok; ok = rs.moveNext()) {
        PadronMap().readInto(rs, r);
        s.add(r);
    }
    return s;
}

// The same eleven fields are read by their names on every row, with the integers narrowed to int
// as the record holds them.
Sum walkByNames(Database& db) {
    Sum s;
    Recordset rs(db, "PADRON", "IPADRON");
    PadronRecord r;
    for (bool ok = rs.moveFirst(); ok; ok = rs.moveNext()) {
        r.padronNro = static_cast<int>(rs.integer("PadronNro"));
        r.maeAgente = rs.text("MaeAgente");
        r.padronNomCont = rs.text("PadronNomCont");
        r.padronTipo = static_cast<int>(rs.integer("PadronTipo"));
        r.padronCuitCont = TaxId(rs.integer("PadronCuitCont"));
        r.padronCalleCont = rs.text("PadronCalleCont");
        r.padronPuertaCont = static_cast<int>(rs.integer("PadronPuertaCont"));
        r.padronPisoCont = rs.text("PadronPisoCont");
        r.padronDptoCont = rs.text("PadronDptoCont");
        r.padronOficCont = rs.text("PadronOficCont");
        r.padronLocCod = static_cast<int>(rs.integer("PadronLocCod"));
        s.add(r);
    }
    return s;
}

// Each iteration times both walks on the same open file. The results must hold kRows rows and
// equal totals, or the run is marked as an error.
void BM_PadronWalk100kThroughTheMap(benchmark::State& state) {
    Database& db = *walkFile().db;
    bench::Ratio ratio("map", "names");
    for (auto _ : state) {
        Sum a, b;
        ratio.program(state, [&] { a = walkByMap(db); });
        ratio.raw([&] { b = walkByNames(db); });
        if (a.rows != kRows || a.rows != b.rows || a.numbers != b.numbers || a.text != b.text)
            state.SkipWithError("the walks read different rows");
    }
    ratio.report(state, "map / by field names (target < 1.3)");
}
// With manual time, the benchmark's time comes from what Ratio measures, not from the loop's wall
// clock.
BENCHMARK(BM_PadronWalk100kThroughTheMap)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Fields not set here keep PadronRecord's defaults, and both insert paths write those same values.
PadronRecord Sample(int i) {
    PadronRecord r;
    r.padronNro = i;
    r.maeAgente = "S-1";
    r.padronNomCont = "CONTRIBUYENTE " + std::to_string(i);
    r.padronTipo = 1;
    r.padronCuitCont = TaxId(20000000000LL + i);
    r.padronLocCod = 7;
    return r;
}

// All kInserts rows go in under one Transaction. Any addNew or update that is not Done throws with
// the recordset's error, and a failed commit throws with the database's error.
template <typename Fill>
void insertRows(Database& db, Fill fill) {
    Recordset rs(db, "PADRON", "IPADRON", Recordset::Mode::ReadWrite);
    Transaction tx(db);
    for (int i = 1; i <= kInserts; ++i) {
        if (rs.addNew() != WriteResult::Done)
            throw std::runtime_error(rs.lastError());
        fill(Sample(i), rs);
        if (rs.update() != WriteResult::Done)
            throw std::runtime_error(rs.lastError());
    }
    if (!tx.commit())
        throw std::runtime_error(db.lastError());
}

// The table is emptied outside the timed lambdas before each path, so both insert numbers 1 to
// kInserts into an empty table.
void BM_PadronInsert10kThroughTheMap(benchmark::State& state) {
    File file("insert.db");
    Database& db = *file.db;
    bench::Ratio ratio("map", "names");
    for (auto _ : state) {
        db.exec("DELETE FROM PADRON");
        ratio.program(state, [&] { insertRows(db, [](const PadronRecord& r, Recordset& rs) { PadronMap().write(r, rs); }); });
        db.exec("DELETE FROM PADRON");
        ratio.raw([&] {
            insertRows(db, [](const PadronRecord& r, Recordset& rs) {
                // Every field is set by name, the tax id as its digits, mirroring what
                // PadronMap().write is compared against.
                rs.setInt("PadronNro", r.padronNro);
                rs.setText("MaeAgente", r.maeAgente);
                rs.setText("PadronNomCont", r.padronNomCont);
                rs.setInt("PadronTipo", r.padronTipo);
                rs.setInt("PadronCuitCont", r.padronCuitCont.digits());
                rs.setText("PadronCalleCont", r.padronCalleCont);
                rs.setInt("PadronPuertaCont", r.padronPuertaCont);
                rs.setText("PadronPisoCont", r.padronPisoCont);
                rs.setText("PadronDptoCont", r.padronDptoCont);
                rs.setText("PadronOficCont", r.padronOficCont);
                rs.setInt("PadronLocCod", r.padronLocCod);
            });
        });
    }
    ratio.report(state, "map / by field names (target < 1.3)");
}
BENCHMARK(BM_PadronInsert10kThroughTheMap)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
