// The version row and the schema upgrade run at every start. Every step tests first whether
// its work is done, so running it again changes nothing; a step that fails is rolled back and
// ends the run: the steps after it may build on it, and the start refuses the file.
#include "db/Pinicio.h"

#include "common/Format.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "db/RegistryRecords.h"
#include "db/SlipAmount.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace tarvi {

namespace {

using db::Database;
using db::Transaction;

struct IndexTarget {
    const char* table;
    const char* name;
    bool unique;
    std::vector<std::string> columns;  // a trailing " DESC" marks a descending column
};

// The six indexes whose definition changed when the statement sequence joined the deed key.
const std::vector<IndexTarget>& rebuiltIndexes() {
    static const std::vector<IndexTarget> targets = {
        {"PERCABE", "IPERCABE", true,
         {"MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO", "PCABESBIS", "PCABESSEC"}},
        {"PERDETA", "IPERDETA", true,
         {"PDETNRO", "MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO", "PCABESBIS", "PCABESSEC"}},
        {"CONSTANCIA", "ICONSTANCIA1", false,
         {"MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO", "PCABESBIS", "PCABESSEC"}},
        {"PERCABE", "IPERCABUSU1", false, {"MAEAGENTE", "PCABESPRO", "PCABESANO", "PCABESNRO DESC"}},
        {"PERCABE", "IPERCABUSU2", false, {"MAEAGENTE", "PCABBOLETA DESC"}},
        {"PERDETA", "IPERDETA1", false,
         {"MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO", "PCABESBIS", "PCABESSEC"}},
    };
    return targets;
}

const char* const kParcelGroupTable = R"SQL(
CREATE TABLE PERPADRON (
  PPADNRO DOUBLE, MAEAGENTE TEXT(10) COLLATE RTRIM, PCABESPRO TEXT(1) COLLATE RTRIM,
  PCABESNRO DOUBLE, PCABESANO DOUBLE, PCABESBIS DOUBLE, PCABESSEC DOUBLE,
  PPADOPERANRO DOUBLE, PPADTOTAL DOUBLE, PPADCONFIR TEXT(1) COLLATE RTRIM);
CREATE UNIQUE INDEX IPERPADRON ON PERPADRON
  (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, PCABESBIS, PCABESSEC);
)SQL";

const char* const kParcelTable = R"SQL(
CREATE TABLE PERPADRON1 (
  PPADNRO DOUBLE, MAEAGENTE TEXT(10) COLLATE RTRIM, PCABESPRO TEXT(1) COLLATE RTRIM,
  PCABESNRO DOUBLE, PCABESANO DOUBLE, PCABESBIS DOUBLE, PCABESSEC DOUBLE,
  PPADLIN DOUBLE, PPADCERT DOUBLE, PPADFECREG DATE, PPADPADLET TEXT(1) COLLATE RTRIM,
  PPADPADREG DOUBLE, PPADPADPAD DOUBLE, PPADPADPH DOUBLE, PPADTINMUE TEXT(1) COLLATE RTRIM,
  PPADVIR DOUBLE, PPADVALFIS DOUBLE, PPADPRECCON DOUBLE, PPADPARTEIND DOUBLE, PPADIMPORTE DOUBLE);
CREATE UNIQUE INDEX IPERPADRON11 ON PERPADRON1
  (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, PCABESBIS, PCABESSEC, PPADLIN);
)SQL";

using Clock = std::chrono::steady_clock;

// The run under way (one at a time: the program has one thread). Its steps share one bound for
// their waits, and the first failure is kept for the outcome.
struct UpgradeRun {
    Clock::time_point deadline;
    UpgradeOutcome outcome;
};
UpgradeRun* g_run = nullptr;

void noteFailure(const std::string& what, bool busy, const std::string& engineText) {
    db::LogEngineError("PINICIO: no se pudo " + what, engineText);
    if (g_run && g_run->outcome.ok())
        g_run->outcome = UpgradeOutcome{what, busy};
}

// What a step that meets rows contradicting its new key does: fail the run, or (a rebuilt index
// whose old definition serves the program as well) keep what the file has and go on.
enum class OnConflict { Fail, KeepOld };

// Runs one upgrade step in its own transaction; a failure undoes the step and ends the run.
template <typename Step>
void runStep(Database& db, const std::string& what, Step step, OnConflict onConflict = OnConflict::Fail) {
    if (g_run) {
        if (!g_run->outcome.ok())
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(g_run->deadline - Clock::now());
        db.setBusyTimeout(static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    }
    Transaction tx(db);
    bool ok = tx.ok();
    bool busy = !ok && tx.beginFailure() == db::WriteResult::Locked;
    if (ok && !step()) {
        ok = false;
        busy = db::IsBusyCode(db.lastErrorCode());
    }
    if (ok && !tx.commit()) {
        ok = false;
        busy = tx.commitFailure() == db::WriteResult::Locked;
    }
    if (!ok) {
        const std::string engineText = db.lastError();
        const bool conflict = (db.lastErrorCode() & 0xff) == SQLITE_CONSTRAINT;
        tx.rollback();
        if (conflict && onConflict == OnConflict::KeepOld)
            db::LogEngineError("PINICIO: se conserva el anterior; no se pudo " + what, engineText);
        else
            noteFailure(what, busy, engineText);
    }
    db.invalidateSchema();
}

bool hasColumn(Database& db, const std::string& table, const std::string& column) {
    const db::TableInfo* info = db.table(table);
    return info && info->column(column) >= 0;
}

bool hasIndex(Database& db, const std::string& table, const std::string& index) {
    const db::TableInfo* info = db.table(table);
    return info && info->index(index) != nullptr;
}

// True when the index exists exactly as the target describes it.
bool indexMatches(Database& db, const IndexTarget& target) {
    const db::TableInfo* info = db.table(target.table);
    const db::IndexInfo* index = info ? info->index(target.name) : nullptr;
    if (!index || index->unique != target.unique || index->columns.size() != target.columns.size())
        return false;
    for (size_t i = 0; i < target.columns.size(); ++i) {
        std::string want = target.columns[i];
        bool wantDesc = false;
        if (auto pos = want.find(" DESC"); pos != std::string::npos) {
            want.resize(pos);
            wantDesc = true;
        }
        if (ToUpper(info->columns[index->columns[i]].name) != want || index->descending[i] != wantDesc)
            return false;
    }
    return true;
}

std::string createIndexSql(const IndexTarget& t) {
    std::string sql = std::string(t.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + t.name + " ON " +
                      t.table + " (";
    for (size_t i = 0; i < t.columns.size(); ++i)
        sql += (i ? ", " : "") + t.columns[i];
    return sql + ")";
}

void writeVersionRow(Database& db, const Date& today) {
    // Every start after the first of this build finds its row and writes nothing: an ordinary
    // start never waits on another workstation's long write.
    {
        db::Recordset sistema(db, "SISTEMA", "ISISTEMA");
        const bool found = sistema.isOpen() && sistema.seek("=", {db::Value{std::int64_t{kSystemNumber}}});
        if (db::ReadFailedOn(sistema)) {
            noteFailure("leer la versión del sistema", db::IsBusyCode(db.lastErrorCode()),
                        db::FirstReadFault({&sistema}));
            return;
        }
        if (found)
            return;
    }
    runStep(db, "grabar la versión del sistema", [&] {
        db::Recordset sistema(db, "SISTEMA", "ISISTEMA", db::Recordset::Mode::ReadWrite);
        if (!sistema.isOpen() || sistema.addNew() != db::WriteResult::Done)
            return false;
        db::SistemaRecord row;
        row.sistemaNro = kSystemNumber;
        row.sistemaVs = Money::fromRaw(11200);
        row.sistemaFecAct = today;
        row.sistemaDescrip = kSystemVersionText;
        db::SistemaMap().write(row, sistema);
        // Another workstation's start of the same build may have written it meanwhile.
        const auto result = sistema.update();
        return result == db::WriteResult::Done || result == db::WriteResult::Duplicate;
    });
}

void upgradeNomenclator(Database& db) {
    if (!hasIndex(db, "OPERA", "IOPER1"))
        runStep(db, "crear IOPER1", [&] { return db.exec("CREATE INDEX IOPER1 ON OPERA (OPERACONCEPTO)"); });
    for (int year = 2015; year <= 2024; ++year) {
        const std::string y = std::to_string(year);
        if (hasColumn(db, "OPERA", "OPERAALIC" + y))
            continue;
        runStep(db, "agregar los campos de " + y + " a OPERA", [&] {
            bool ok = db.exec("ALTER TABLE OPERA ADD COLUMN OPERAALIC" + y + " DOUBLE") &&
                      db.exec("ALTER TABLE OPERA ADD COLUMN OPERAMIN" + y + " DOUBLE") &&
                      db.exec("ALTER TABLE OPERA ADD COLUMN OPERAFIJO" + y + " DOUBLE");
            if (ok && year == 2017)
                ok = db.exec("ALTER TABLE OPERA ADD COLUMN OPERAINMUE DOUBLE");
            return ok;
        });
    }
}

void addColumnIfMissing(Database& db, const std::string& table, const std::string& column,
                        const std::string& type) {
    if (!db.hasTable(table) || hasColumn(db, table, column))
        return;
    runStep(db, "agregar " + column + " a " + table,
            [&] { return db.exec("ALTER TABLE " + table + " ADD COLUMN " + column + " " + type); });
}

void addStatementSequence(Database& db, const std::string& table) {
    if (!db.hasTable(table) || hasColumn(db, table, "PCABESSEC"))
        return;
    // Every existing row belongs to the first statement of its period.
    runStep(db, "agregar PCABESSEC a " + table, [&] {
        return db.exec("ALTER TABLE " + table + " ADD COLUMN PCABESSEC DOUBLE DEFAULT 0") &&
               db.exec("UPDATE " + table + " SET PCABESSEC = 0");
    });
}

void rebuildIndexes(Database& db) {
    for (const auto& target : rebuiltIndexes()) {
        if (!db.hasTable(target.table) || indexMatches(db, target))
            continue;
        // Drop and create in one transaction: a key the stored rows contradict keeps the old one.
        runStep(
            db, std::string("reconstruir ") + target.name,
            [&] {
                return db.exec(std::string("DROP INDEX IF EXISTS ") + target.name) && db.exec(createIndexSql(target));
            },
            OnConflict::KeepOld);
    }
}

void createParcelTables(Database& db) {
    if (db.hasTable("PERPADRON"))
        return;
    runStep(db, "crear PERPADRON", [&] { return db.exec(kParcelGroupTable); });
    runStep(db, "crear PERPADRON1", [&] { return db.exec(kParcelTable); });
}

// A deed's parcel groups by the deed: the primary key begins with the group number, so without
// this index reaching one deed's groups would walk the whole table.
void addParcelGroupDeedIndex(Database& db) {
    const IndexTarget target{"PERPADRON", "IPERPADRON2", false,
                             {"MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO", "PCABESBIS", "PCABESSEC"}};
    if (!db.hasTable(target.table) || indexMatches(db, target))
        return;
    runStep(db, std::string("crear ") + target.name, [&] {
        return db.exec(std::string("DROP INDEX IF EXISTS ") + target.name) && db.exec(createIndexSql(target));
    });
}

// A deed's parcels by the deed, for the same reason (an index only: the key stays as it is).
void addParcelDeedIndex(Database& db) {
    const IndexTarget target{"PERPADRON1", "IPERPADRON12", false,
                             {"MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO", "PCABESBIS", "PCABESSEC"}};
    if (!db.hasTable(target.table) || indexMatches(db, target))
        return;
    runStep(db, std::string("crear ") + target.name, [&] {
        return db.exec(std::string("DROP INDEX IF EXISTS ") + target.name) && db.exec(createIndexSql(target));
    });
}

// What a slip's payment paid is kept apart from the deed's total, which later lines change. A
// file from before has nothing else to go by: each paid deed paid its total. Column and amounts
// in one step, so a file never has the column without them.
void addPaidAmount(Database& db) {
    if (!db.hasTable("PERCABE") || hasColumn(db, "PERCABE", "PCABBOLIMPORTE"))
        return;
    runStep(db, "agregar PCabBolImporte a PERCABE", [&] {
        if (!db.exec("ALTER TABLE PERCABE ADD COLUMN PCabBolImporte CURRENCY"))
            return false;
        db::Recordset deeds(db, "PERCABE", "IPERCABE", db::Recordset::Mode::ReadWrite);
        if (!deeds.isOpen())
            return false;
        for (bool more = deeds.moveFirst(); more; more = deeds.moveNext()) {
            if (deeds.date("PCabBolFPago").isEmpty())
                continue;
            if (deeds.edit() != db::WriteResult::Done)
                return false;
            deeds.setMoney("PCabBolImporte", deeds.money("PCabTotalSel"));
            if (deeds.update() != db::WriteResult::Done)
                return false;
        }
        return !deeds.readFailed();
    });
}

// A workstation still running a program that does not keep the amount paid stores payments
// without it: each such deed paid its total, kept before this program changes the total.
bool anyUnrecordedPaidAmount(Database& db) {
    db::Recordset deeds(db, "PERCABE", "IPERCABE");
    if (!deeds.isOpen())
        return true;  // the step's own read says why
    for (bool more = deeds.moveFirst(); more; more = deeds.moveNext())
        if (db::PaidAmountUnrecorded(deeds))
            return true;
    return deeds.readFailed();
}

void keepUnrecordedPaidAmounts(Database& db) {
    // An ordinary start writes nothing, so it never waits on another workstation's long write.
    if (!hasColumn(db, "PERCABE", "PCABBOLIMPORTE") || !anyUnrecordedPaidAmount(db))
        return;
    runStep(db, "registrar el importe pagado en PERCABE", [&] {
        db::Recordset deeds(db, "PERCABE", "IPERCABE", db::Recordset::Mode::ReadWrite);
        if (!deeds.isOpen())
            return false;
        for (bool more = deeds.moveFirst(); more; more = deeds.moveNext()) {
            if (!db::PaidAmountUnrecorded(deeds))
                continue;
            if (deeds.edit() != db::WriteResult::Done)
                return false;
            db::KeepPaidAmount(deeds);
            if (deeds.update() != db::WriteResult::Done)
                return false;
        }
        return !deeds.readFailed();
    });
}

}  // namespace

UpgradeOutcome PINICIO(Context& ctx) { return PINICIO(ctx.db, ctx.today()); }

UpgradeOutcome PINICIO(Database& db, const Date& today) {
    const int busyMs = db.busyTimeout();
    UpgradeRun run{Clock::now() + std::chrono::milliseconds(busyMs), {}};
    g_run = &run;
    // A description that could not be read reads as a missing table: such a step would be
    // skipped unseen, so any failed read of the run fails it.
    db.clearReadFailure();
    db.invalidateSchema();
    writeVersionRow(db, today);

    if (db.hasTable("OPERA"))
        upgradeNomenclator(db);
    addColumnIfMissing(db, "PERDETA", "PDETOPERACALC", "TEXT COLLATE RTRIM");
    addColumnIfMissing(db, "PERDETA", "PDetExCuil", "DOUBLE");
    addColumnIfMissing(db, "MAESTRO", "MAEESCBNRO", "DOUBLE");
    addColumnIfMissing(db, "MAESTRO", "MAEESCBANO", "DOUBLE");
    for (const char* table : {"PERCABE", "PERDETA", "CONSTANCIA"})
        addStatementSequence(db, table);
    rebuildIndexes(db);
    createParcelTables(db);
    // The operation line a parcel group belongs to, so deleting a line takes its own parcels.
    addColumnIfMissing(db, "PERPADRON", "PPADDETNRO", "DOUBLE");
    addParcelGroupDeedIndex(db);
    addParcelDeedIndex(db);
    addPaidAmount(db);
    keepUnrecordedPaidAmounts(db);
    if (db.readFailed() && run.outcome.ok())
        noteFailure("leer la estructura del archivo de datos", db::IsBusyCode(db.lastErrorCode()), db.lastError());
    db.invalidateSchema();
    g_run = nullptr;
    db.setBusyTimeout(busyMs);
    return run.outcome;
}

std::string UpgradeFailureText(const std::string& dataFile, const UpgradeOutcome& outcome) {
    const std::string head = "No se pudo actualizar el archivo de datos " + dataFile +
                             " a esta versión del aplicativo: no se pudo " + outcome.failedStep;
    if (outcome.busy)
        return head + " porque otra estación de trabajo lo tiene reservado. Espere a que termine lo que está "
                      "grabando e inicie el aplicativo nuevamente.";
    return head + ". Verifique que haya lugar en el disco de la carpeta de datos e inicie el aplicativo nuevamente.";
}

SystemVersion ReadSystemVersion(db::Database& db) {
    SystemVersion v;
    db::Recordset sistema(db, "SISTEMA", "ISISTEMA");
    if (!sistema.isOpen()) {
        v.readError = db::FirstReadFault({&sistema});
        return v;
    }
    for (bool more = sistema.seek(">=", {db::Value{std::int64_t{0}}}); more; more = sistema.moveNext()) {
        if (sistema.integer("SistemaNro") <= 0)
            continue;
        v.found = true;
        v.number = static_cast<int>(sistema.integer("SistemaNro"));
        v.version = sistema.money("SistemaVs");
        v.updated = sistema.date("SistemaFecAct");
        v.description = sistema.text("SistemaDescrip");
    }
    if (sistema.readFailed()) {
        v = SystemVersion{};
        v.readError = sistema.lastError();
    }
    return v;
}

}  // namespace tarvi
