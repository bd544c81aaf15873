// The parcel procedures against hand-written figures on the same encrypted file of 20 000
// parcels in 5 000 groups (2 500 deeds, a group of code 13 and one of code 17 each, 4 parcels a
// group):
// (a) 2 000 parcel-list loads (one deed and code each) beside a raw keyed SELECT of the same rows;
// (b) 300 new parcels through PGRABADATOSPADRON beside a raw SELECT MAX + INSERT in one
//     immediate transaction each.
// Targets: both within twice the figure beside them. The new parcels are taken away again
// after each repetition, so the list loads find the file as it was filled.
#include "operations/Parcels.h"
#include "support/BenchFile.h"
#include "support/Ratio.h"
#include "support/RawSql.h"

#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>
#include <string>

using namespace tarvi;
using namespace tarvi::db;

namespace {

// Each deed gets two groups of four lines each: PPadNro 1 with code 13 and PPadNro 2 with code 17.
// That gives 5 000 groups and 20 000 parcels.
constexpr int kDeeds = 2500;
// Because i stays below 2 000, i % kDeeds + 1 loads deeds 1 to 2 000, once each.
constexpr int kLoads = 2000;
constexpr int kInserts = 300;

struct File : bench::BenchFile {
    File() : BenchFile("parcels.db") {
        Transaction tx(*db);
        const std::string n = std::to_string(kDeeds);
        // n counts from 1 to 2 500, and g pairs a group number with its code; the cross join gives
        // one row per deed and group, with deed 23 getting agent AG3.
        const std::string deeds = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                                  "), g(k, code) AS (VALUES (1, 13), (2, 17)) ";
        exec(deeds + "INSERT INTO PERPADRON (PPadNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                     "PCabEsSec, PPadOperaNro) SELECT k, 'AG' || (i % 10), 'A', i, 2024, 0, 1, code FROM n, g");
        // l adds PPadLin 1 to 4 under each group; PPadPadPad repeats the deed number.
        exec(deeds + ", l(j) AS (VALUES (1), (2), (3), (4)) INSERT INTO PERPADRON1 (PPadNro, MaeAgente, "
                     "PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PPadLin, PPadCert, PPadFecReg, "
                     "PPadPadLet, PPadPadReg, PPadPadPad, PPadPadPH, PPadTInmue, PPadVIR, PPadValFis, PPadPrecCon, "
                     "PPadParteInd, PPadImporte) SELECT k, 'AG' || (i % 10), 'A', i, 2024, 0, 1, j, 1, "
                     "'2024-01-01', 'A', 1, i, 0, 'U', 2000, 1000, 0, 100, 2000 FROM n, g, l");
        tx.commit();
    }
};

// Function-local static: filled on first use and shared by both benchmarks.
File& file() {
    static File f;
    return f;
}

// Must build the same key as the fill: AG followed by i % 10, protocol A, deed i, year 2024, bis
// 0, sequence 1.
DeedKey Deed(int i) { return {"AG" + std::to_string(i % 10), "A", i, 2024, 0, 1}; }

// Binds only ?1, the agent, and ?2, the deed number; the other key parts are literals in each
// statement. SQLITE_TRANSIENT makes SQLite copy the agent text.
void BindDeed(sqlite3_stmt* stmt, const DeedKey& k) {
    sqlite3_bind_text(stmt, 1, k.agent.data(), static_cast<int>(k.agent.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, k.number);
}

void BM_ListLoad(benchmark::State& state) {
    File& f = file();
    sqlite3* h = f.db->handle();
    // Takes group 13 of the deed and joins it to its lines in group and line order. Groups with
    // 'S' in PPadConfir are left out, and a null counts as not 'S'. As filled, this gives four
    // rows per deed.
    bench::Prepared select(h, "SELECT p.* FROM PERPADRON g INDEXED BY IPERPADRON2 JOIN PERPADRON1 p INDEXED BY "
                              "IPERPADRON11 ON p.PPadNro = g.PPadNro AND p.MaeAgente = g.MaeAgente AND p.PCabEsPro = "
                              "g.PCabEsPro AND p.PCabEsNro = g.PCabEsNro AND p.PCabEsAno = g.PCabEsAno AND "
                              "p.PCabEsBis = g.PCabEsBis AND p.PCabEsSec = g.PCabEsSec WHERE g.MaeAgente = ?1 AND "
                              "g.PCabEsPro = 'A' AND g.PCabEsNro = ?2 AND g.PCabEsAno = 2024 AND g.PCabEsBis = 0 AND "
                              "g.PCabEsSec = 1 AND g.PPadOperaNro = 13 AND COALESCE(g.PPadConfir, '') <> 'S' "
                              "ORDER BY p.PPadNro, p.PPadLin");
    bench::Ratio ratio("load", "raw");
    std::int64_t sum = 0;
    for (auto _ : state) {
        std::size_t loaded = 0;
        ratio.program(state, [&] {
            for (int i = 0; i < kLoads; ++i)
                loaded += operations::LoadParcels(*f.ctx, Deed(i % kDeeds + 1), 13, true).rows.size();
        });
        long long selected = 0;
        ratio.raw([&] {
            for (int i = 0; i < kLoads; ++i) {
                const DeedKey d = Deed(i % kDeeds + 1);
                // The count from readAll is added up so it can be compared with the rows
                // LoadParcels returned.
                selected += select.bind(1, d.agent).bind(2, d.number).readAll(sum);
            }
        });
        // With the file as filled, both sides should read 8 000 rows: 2 000 deeds times four
        // lines.
        if (loaded == 0 || static_cast<long long>(loaded) != selected)
            state.SkipWithError("the list and the SELECT read other rows");
    }
    benchmark::DoNotOptimize(sum);
    ratio.report(state, "LoadParcels / raw keyed SELECT (target < 2)");
}
BENCHMARK(BM_ListLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// BEGIN IMMEDIATE holds the write lock from the MAX read to the insert, so no other writer can
// take the same line number in between.
void InsertRaw(sqlite3* h, sqlite3_stmt* max, sqlite3_stmt* insert, const DeedKey& k) {
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    BindDeed(max, k);
    long long highest = 0;
    // MAX over no rows yields NULL, which reads as 0, so the line would be 1; each filled group
    // has four lines, so the first added line is 5.
    if (sqlite3_step(max) == SQLITE_ROW)
        highest = sqlite3_column_int64(max, 0);
    sqlite3_reset(max);
    BindDeed(insert, k);
    sqlite3_bind_int64(insert, 3, highest + 1);
    if (sqlite3_step(insert) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(h));
    sqlite3_reset(insert);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// Takes away the parcels the new-parcel benchmark added (lines above the four of the file),
// deed by deed through the deed index, so every benchmark finds the file as it was filled.
void DropAddedParcels(File& f) {
    // Lines above 4 exist only where BM_NewParcel added them, from either its procedure side or
    // its raw side.
    bench::Prepared drop(f.db->handle(), "DELETE FROM PERPADRON1 INDEXED BY IPERPADRON12 WHERE MaeAgente = ?1 AND "
                                         "PCabEsPro = 'A' AND PCabEsNro = ?2 AND PCabEsAno = 2024 AND PCabEsBis = 0 "
                                         "AND PCabEsSec = 1 AND PPadLin > 4");
    db::Transaction tx(*f.db);
    std::int64_t none = 0;
    // Every deed is visited, since the added parcels are spread over the deeds by i * 7 and i *
    // 11.
    for (int i = 1; i <= kDeeds; ++i)
        drop.bind(1, Deed(i).agent).bind(2, i).readAll(none);
    tx.commit();
}

void BM_NewParcel(benchmark::State& state) {
    File& f = file();
    sqlite3* h = f.db->handle();
    // Group 2 is the code-17 group of the fill; ?3 of the insert receives its highest line plus
    // one.
    bench::Prepared max(h, "SELECT MAX(PPadLin) FROM PERPADRON1 INDEXED BY IPERPADRON11 WHERE PPadNro = 2 AND "
                           "MaeAgente = ?1 AND PCabEsPro = 'A' AND PCabEsNro = ?2 AND PCabEsAno = 2024 AND "
                           "PCabEsBis = 0 AND PCabEsSec = 1");
    bench::Prepared insert(h, "INSERT INTO PERPADRON1 (PPadNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                              "PCabEsSec, PPadLin, PPadCert, PPadFecReg, PPadPadLet, PPadPadReg, PPadPadPad, PPadPadPH, "
                              "PPadTInmue, PPadVIR, PPadValFis, PPadPrecCon, PPadParteInd, PPadImporte) VALUES (2, ?1, "
                              "'A', ?2, 2024, 0, 1, ?3, 1, '2024-01-01', 'A', 1, 5, 0, 'U', 2000, 1000, 0, 100, 2000)");
    // The same values the raw insert writes as literals: cert 1, padLet A, padReg 1, padPad 5,
    // tInmue U, and 2 000 for importe and vir.
    operations::ParcelValues v;
    v.cert = 1;
    v.padLet = "A";
    v.padReg = 1;
    v.padPad = 5;
    v.tInmue = "U";
    v.importe = v.vir = Money::fromUnits(2000);
    bench::Ratio ratio("pgrabadatospadron", "raw");
    for (auto _ : state) {
        ratio.program(state, [&] {
            for (int i = 0; i < kInserts; ++i) {
                // i * 7 % 2 500 + 1 gives 300 distinct deeds, since 7 and 2 500 share no factor;
                // each new line must be numbered after the four filled ones.
                const auto w = operations::PGRABADATOSPADRON(*f.ctx, Deed(i * 7 % kDeeds + 1), 1, 0, v, 13);
                if (w.outcome != RecordOutcome::Done || w.line < 5)
                    state.SkipWithError("new parcel");
            }
        });
        ratio.raw([&] {
            // i * 11 spreads the raw side over 300 distinct deeds as well.
            for (int i = 0; i < kInserts; ++i)
                InsertRaw(h, max.get(), insert.get(), Deed(i * 11 % kDeeds + 1));
        });
    }
    // Later benchmarks using this static file then find four lines per group again.
    DropAddedParcels(f);
    ratio.report(state, "PGRABADATOSPADRON / raw SELECT MAX + INSERT (target < 2)");
}
BENCHMARK(BM_NewParcel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
