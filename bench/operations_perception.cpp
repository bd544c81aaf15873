// The operation entry's data work against hand-written figures on the same encrypted file:
// (a) 1 000 PGRABADETALLE appends on a file of 60 000 deeds and 120 000 lines, beside a raw
//     "SELECT MAX + INSERT" in one immediate transaction per line;
// (b) 10 000 code checks plus a valuation event each, against a 2 000-code nomenclator, beside
//     the bare PTRAENOMENCLA lookups of the same codes.
// Targets: both within twice the figure beside them.
#include "db/Recordset.h"
#include "nomenclator/NomenclatorLookup.h"
#include "operations/OperationLines.h"
#include "operations/PerceptionCalculator.h"
#include "operations/PerceptionRules.h"
#include "support/BenchFile.h"

#include <sqlcipher/sqlite3.h>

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

// 60 000 deeds of two lines each: the 120 000 lines the appends go on top of.
constexpr int kDeeds = 60000;
constexpr int kAppends = 1000;
constexpr int kCodes = 2000;
// Checks per repetition; CheckedCodes repeats the accepted codes until it has this many.
constexpr int kChecks = 10000;

// The files are dated 1 June 2024.
struct File : bench::BenchFile {
    // Every file of this benchmark is opened with the date 1 June 2024.
    explicit File(const char* name) : BenchFile(name, Date(2024, 6, 1)) {}
};

// Same key as the fill below: AG plus i % 10, deed i.
DeedKey Deed(int i) { return {"AG" + std::to_string(i % 10), "A", i, 2024, 0, 1}; }

File& linesFile() {
    static File file("lines.db");
    // Guards the fill: the static File outlives the call, so a later call must not insert the same
    // rows again.
    static bool filled = false;
    if (!filled) {
        Transaction tx(*file.db);
        const std::string n = std::to_string(kDeeds);
        // One PERCABE header per deed, each dated 10 May 2024.
        file.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                  ") INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, "
                  "PCabFecha) SELECT 'AG' || (i % 10), 'A', i, 2024, 0, 1, '2024-05-10' FROM n");
        // Two lines per deed, PDetNro 1 and 2, both with code 12, so a new line's number starts at
        // 3.
        file.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                  "), l(k) AS (VALUES (1), (2)) INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, "
                  "PCabEsAno, PCabEsBis, PCabEsSec, PDetOperaNro, PDetOperaDesc, PDetImpSel, PDetPercibe) "
                  "SELECT k, 'AG' || (i % 10), 'A', i, 2024, 0, 1, 12, 'COMPRAVENTA', 1500000, 'S' FROM n, l");
        tx.commit();
        filled = true;
    }
    return file;
}

// A line of code 12 for the given deed, with amounts in whole units.
operations::NewOperationLine Line(int deed) {
    operations::NewOperationLine l;
    l.deed = Deed(deed);
    l.operaNro = 12;
    l.operaDesc = "COMPRAVENTA";
    l.alic = Money::fromUnits(1);
    l.bImp = Money::fromUnits(150000);
    l.impCalc = l.impSel = Money::fromUnits(1500);
    l.percibe = "S";
    l.provin = "S";
    return l;
}

// One line the hand-written way: its own immediate transaction, the deed's highest number, the insert.
void appendRaw(Database& db, sqlite3_stmt* max, sqlite3_stmt* insert, int deed) {
    sqlite3* h = db.handle();
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const DeedKey k = Deed(deed);
    sqlite3_bind_text(max, 1, k.agent.data(), static_cast<int>(k.agent.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(max, 2, k.number);
    long long highest = 0;
    // MAX over a deed with no lines is NULL, which reads as 0, so the inserted line would be 1.
    if (sqlite3_step(max) == SQLITE_ROW)
        highest = sqlite3_column_int64(max, 0);
    sqlite3_reset(max);
    // ?1 takes the next line number, and ?2 and ?3 take the deed's agent and number; the rest are
    // literals.
    sqlite3_bind_int64(insert, 1, highest + 1);
    sqlite3_bind_text(insert, 2, k.agent.data(), static_cast<int>(k.agent.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 3, k.number);
    if (sqlite3_step(insert) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(h));
    sqlite3_reset(insert);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_AppendLines(benchmark::State& state) {
    File& file = linesFile();
    sqlite3* h = file.db->handle();
    sqlite3_stmt* max = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT MAX(PDetNro) FROM PERDETA WHERE MaeAgente = ?1 AND PCabEsPro = 'A' AND PCabEsNro = ?2 "
                       "AND PCabEsAno = 2024 AND PCabEsBis = 0 AND PCabEsSec = 1",
                       -1, &max, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                       "PCabEsSec, PDetOperaNro, PDetOperaDesc, PDetTipo, PDetAlic, PDetSujeto, PDetProvin, "
                       "PDetFecInst, PDetFecVen, PDetValFis, PDetCantAno, PDetMasDe, PDetBImp, PDetImpCalc, "
                       "PDetTipExe, PDetResNro, PDetResAno, PDetPorExe, PDetFecRes, PDetPerDes, PDetPerHas, "
                       "PDetLiqNro, PDetLiqAno, PDetPlanNro, PDetPlanAno, PDetImpDeu, PDetImpSel, PDetAnula, "
                       "PDetObs, PDetPercibe, PDetNoPerc, PDetOperaCalc, PDetExCuil) VALUES (?1, ?2, 'A', ?3, "
                       "2024, 0, 1, 12, 'COMPRAVENTA', 0, 10000, 0, 'S', '0100-01-01', '0100-01-01', 0, 0, 0, "
                       "1500000000, 15000000, 0, 0, 0, 0, '0100-01-01', 0, 0, 0, 0, 0, 0, 0, 15000000, 0, '', "
                       "'S', 0, ' ', 0)",
                       -1, &insert, nullptr);
    // A failed prepare leaves the pointer null, so the benchmark is skipped with SQLite's message
    // instead of stepping it.
    if (!max || !insert) {
        state.SkipWithError(sqlite3_errmsg(h));
        return;
    }
    double procTotal = 0, rawTotal = 0;
    int round = 0;
    for (auto _ : state) {
        // round shifts the deeds each repetition. With round 1, the procedure's first appends go
        // to deeds 2, 61 and 120, and the raw side's to 2, 63 and 124.
        ++round;
        auto t0 = Clock::now();
        for (int i = 0; i < kAppends; ++i) {
            const auto w = operations::PGRABADETALLE(*file.ctx, Line((i * 59 + round) % kDeeds + 1));
            if (w.outcome != RecordOutcome::Done || w.number < 3)
                state.SkipWithError("append failed");
        }
        const double procSeconds = SecondsSince(t0);
        t0 = Clock::now();
        for (int i = 0; i < kAppends; ++i)
            appendRaw(*file.db, max, insert, (i * 61 + round) % kDeeds + 1);
        rawTotal += SecondsSince(t0);
        // Only the procedure's time is the manual iteration time; the raw time feeds raw_ms and
        // the ratio.
        state.SetIterationTime(procSeconds);
        procTotal += procSeconds;
    }
    sqlite3_finalize(max);
    sqlite3_finalize(insert);
    const auto n = static_cast<double>(state.iterations());
    state.counters["pgrabadetalle_ms"] = procTotal / n * 1e3;
    state.counters["raw_ms"] = rawTotal / n * 1e3;
    state.counters["ratio"] = procTotal / rawTotal;
    state.SetLabel("PGRABADETALLE / raw SELECT MAX + INSERT (target < 2)");
}
BENCHMARK(BM_AppendLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Filled once, like linesFile, with 2 000 codes written through the recordset layer.
File& nomenclatorFile() {
    static File file("opera.db");
    static bool filled = false;
    if (!filled) {
        Transaction tx(*file.db);
        Recordset rs(*file.db, "OPERA", "IOPERA", Recordset::Mode::ReadWrite);
        for (int code = 1; code <= kCodes; ++code) {
            NomenclatorRow r;
            r.nro = code;
            r.descrip = "OPERACION " + std::to_string(code);
            r.calculo = "BASE DE CALCULO " + std::to_string(code);
            r.tipo = 1;
            // Every third code has inmue 1.
            r.inmue = code % 3 == 0 ? 1 : 0;
            r.baseImp = Money::fromUnits(50);
            r.alic = Money::fromRaw(100);
            // Each year gets an alic of raw 100 plus the years since 2015 and a minimum of code %
            // 500 units; code 7 in 2020 gets raw 105 and 7.
            for (int y = NomenclatorRow::kFirstYear; y <= NomenclatorRow::kLastYear; ++y)
                r.year(y) = {Money::fromRaw(100 + y - 2015), Money::fromUnits(code % 500), {}};
            if (rs.addNew() != WriteResult::Done)
                throw std::runtime_error(rs.lastError());
            WriteNomenclatorRow(rs, r, true);
            if (rs.update() != WriteResult::Done)
                throw std::runtime_error(rs.lastError());
        }
        tx.commit();
        filled = true;
    }
    return file;
}

// Codes the check accepts on a deed of 2024: the refused list and the retired codes left out.
std::vector<int> CheckedCodes() {
    std::vector<int> codes;
    for (int i = 0; static_cast<int>(codes.size()) < kChecks; ++i) {
        // 37 and 2 000 share no factor, so i * 37 % 2 000 + 1 visits every code before repeating:
        // 1, 38, 75 and on. Accepted codes recur until 10 000 are collected.
        const int code = (i * 37) % kCodes + 1;
        if (operations::rules::IsRefusedCode(code) || code == 42 || code == 96 || code == 122 || code == 135 ||
            code == 65 || code == 104 || code == 110 || code == 138 || code == 153)
            continue;
        codes.push_back(code);
    }
    return codes;
}

void BM_CodeChecks(benchmark::State& state) {
    File& file = nomenclatorFile();
    const std::vector<int> codes = CheckedCodes();
    double calcTotal = 0, lookupTotal = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // Built inside the timed span with a deed date of 10 May 2024, so its start-up counts
        // against the checks.
        operations::PerceptionCalculator calc(*file.ctx, Date(2024, 5, 10));
        (void)calc.start();
        Money sum;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const auto check = calc.leaveCode(codes[i]);
            // Any message left by a code check counts as a refusal.
            if (!check.effects.messages.empty())
                state.SkipWithError("a code was refused");
            (void)calc.leaveValuation(Money::fromUnits(static_cast<long long>(1000 + i)));
            // Each check is followed by a valuation of 1 000 units plus the index, such as 1 005
            // for the sixth. The summed selected amount is passed to DoNotOptimize so the work is
            // kept.
            sum += calc.values().pDetImpSel;
        }
        const double calcSeconds = SecondsSince(t0);
        benchmark::DoNotOptimize(sum);
        t0 = Clock::now();
        // row and found are reused for every lookup; foundTotal adds up the found values.
        NomenclatorRow row;
        int found = 0, foundTotal = 0;
        for (int code : codes) {
            (void)PTRAENOMENCLA(*file.ctx, code, row, found);
            foundTotal += found;
        }
        lookupTotal += SecondsSince(t0);
        benchmark::DoNotOptimize(foundTotal);
        // The calculator's time is the iteration time; the lookups feed lookups_ms and the ratio.
        state.SetIterationTime(calcSeconds);
        calcTotal += calcSeconds;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["checks_ms"] = calcTotal / n * 1e3;
    state.counters["lookups_ms"] = lookupTotal / n * 1e3;
    state.counters["ratio"] = calcTotal / lookupTotal;
    state.SetLabel("code checks + valuation / bare lookups (target < 2)");
}
BENCHMARK(BM_CodeChecks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
