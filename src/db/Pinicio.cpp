// The version row and the schema upgrade run at every start. Every step tests first whether
// its work is done, so running it again changes nothing; a schema step that fails is rolled
// back and ends the run: the steps after it may build on it, and the start refuses the file.
#include "db/Pinicio.h"

#include "common/Format.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "db/RegistryRecords.h"
#include "db/SlipAmount.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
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

// One run of the upgrade: its steps share one bound for their waits; the first failure is kept
// for the outcome, and so is the first step left because the file is damaged.
struct UpgradeRun {
    Database& db;
    Clock::time_point deadline;
    UpgradeOutcome outcome;
};

// Every wait from here on gets what is left of the run's bound.
void boundWaits(UpgradeRun& run) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(run.deadline - Clock::now());
    run.db.setBusyTimeout(static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
}

void noteFailure(UpgradeRun& run, const std::string& what, int code, const std::string& engineText) {
    db::LogEngineError("PINICIO: no se pudo " + what, engineText);
    if (run.outcome.ok()) {
        run.outcome.failedStep = what;
        run.outcome.fault = db::FaultOf(run.db, code);
    }
}

// Reads whose failure a step answers for itself: the run's check of the file's description
// (any failed read there fails the run) does not count them.
class OwnReads {
public:
    explicit OwnReads(Database& db) : db_(db), before_(db.readFailed()) {}
    ~OwnReads() {
        if (!before_)
            db_.clearReadFailure();
    }
    OwnReads(const OwnReads&) = delete;
    OwnReads& operator=(const OwnReads&) = delete;
    // The engine's code of the first of them that failed; 0 when none did.
    int failedCode() const { return before_ ? 0 : db_.readFailureCode(); }

private:
    Database& db_;
    bool before_;
};

struct StepFailure {
    int code = 0;
    std::string engineText;
};

StepFailure failureNow(Database& db, const OwnReads& reads) {
    const int code = reads.failedCode();
    return {code ? code : sqlite3_extended_errcode(db.handle()), sqlite3_errmsg(db.handle())};
}

// Runs one step in its own transaction, unless `done` (when given) finds its work done: first
// without the lock, so an ordinary start writes nothing and never waits on another
// workstation's long write, and again under it, since another workstation's start may have
// done the work while this one waited. Nothing runs once the run has failed. The failure of a
// step that did not complete (the step undone); nothing when it ran or had nothing to do.
std::optional<StepFailure> runStep(UpgradeRun& run, const std::function<bool()>& done,
                                   const std::function<bool()>& step) {
    Database& db = run.db;
    if (!run.outcome.ok() || (done && done()))
        return std::nullopt;
    boundWaits(run);
    const OwnReads reads(db);
    std::optional<StepFailure> failed;
    {
        Transaction tx(db);
        if (!tx.ok()) {
            failed = StepFailure{db.lastErrorCode(), db.lastError()};
        } else {
            db.invalidateSchema();
            const bool already = done && done();  // then nothing is written, and the guard rolls back
            if (reads.failedCode() != 0)
                failed = failureNow(db, reads);
            else if (!already && !step())
                failed = failureNow(db, reads);
            else if (!already && !tx.commit())
                failed = StepFailure{db.lastErrorCode(), db.lastError()};
        }
    }
    db.invalidateSchema();
    return failed;
}

// A step the file cannot do without: its failure fails the run, unless it meets rows that
// contradict its new key and `keepOld` (a rebuilt index whose old definition serves the program
// as well): then the file keeps what it has and the run goes on.
void schemaStep(UpgradeRun& run, const std::string& what, const std::function<bool()>& done,
                const std::function<bool()>& step, bool keepOld = false) {
    const auto failed = runStep(run, done, step);
    if (!failed)
        return;
    if (keepOld && (failed->code & 0xff) == SQLITE_CONSTRAINT)
        db::LogEngineError("PINICIO: se conserva el anterior; no se pudo " + what, failed->engineText);
    else
        noteFailure(run, what, failed->code, failed->engineText);
}

// A step that only writes rows met a failure: a damaged file is noted for the person and the
// step left for the next start; any other failure ends the run only when `needed`.
void rowsFailed(UpgradeRun& run, const std::string& what, const StepFailure& failed, bool needed) {
    const bool damaged = db::FaultOf(run.db, failed.code) == db::FileFault::Damaged;
    if (needed && !damaged) {
        noteFailure(run, what, failed.code, failed.engineText);
        return;
    }
    db::LogEngineError("PINICIO: se deja para el próximo inicio; no se pudo " + what, failed.engineText);
    if (damaged && run.outcome.damagedStep.empty())
        run.outcome.damagedStep = what;
}

// The descriptions read so far: one that could not be read reads as a missing table or field,
// so the step it decides would be skipped unseen.
void checkDescriptions(UpgradeRun& run) {
    Database& db = run.db;
    if (db.readFailed() && run.outcome.ok())
        noteFailure(run, "leer la estructura del archivo de datos", db.readFailureCode(), db.lastError());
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

// The version row shows which build ran on the file and goes into every submission file, so
// a start that cannot write it stops; a damaged SISTEMA is the exception: nothing can read
// the version then, and the person restores a backup from the running program.
void writeVersionRow(UpgradeRun& run, const Date& today) {
    Database& db = run.db;
    // Every start after the first of this build finds its row and writes nothing: an ordinary
    // start never waits on another workstation's long write.
    boundWaits(run);
    {
        const OwnReads reads(db);
        db::Recordset sistema(db, "SISTEMA", "ISISTEMA");
        const bool found = sistema.isOpen() && sistema.seek("=", {db::Value{std::int64_t{kSystemNumber}}});
        if (db::ReadFailedOn(sistema)) {
            rowsFailed(run, "leer la versión del sistema", {reads.failedCode(), db::FirstReadFault({&sistema})}, true);
            return;
        }
        if (found)
            return;
    }
    const auto failed = runStep(run, {}, [&] {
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
    if (failed)
        rowsFailed(run, "grabar la versión del sistema", *failed, true);
}

void upgradeNomenclator(UpgradeRun& run) {
    Database& db = run.db;
    schemaStep(run, "crear IOPER1", [&] { return hasIndex(db, "OPERA", "IOPER1"); },
               [&] { return db.exec("CREATE INDEX IOPER1 ON OPERA (OPERACONCEPTO)"); });
    for (int year = 2015; year <= 2024; ++year) {
        const std::string y = std::to_string(year);
        schemaStep(run, "agregar los campos de " + y + " a OPERA",
                   [&] { return hasColumn(db, "OPERA", "OPERAALIC" + y); },
                   [&] {
                       bool ok = db.exec("ALTER TABLE OPERA ADD COLUMN OPERAALIC" + y + " DOUBLE") &&
                                 db.exec("ALTER TABLE OPERA ADD COLUMN OPERAMIN" + y + " DOUBLE") &&
                                 db.exec("ALTER TABLE OPERA ADD COLUMN OPERAFIJO" + y + " DOUBLE");
                       if (ok && year == 2017)
                           ok = db.exec("ALTER TABLE OPERA ADD COLUMN OPERAINMUE DOUBLE");
                       return ok;
                   });
    }
}

void addColumnIfMissing(UpgradeRun& run, const std::string& table, const std::string& column,
                        const std::string& type) {
    Database& db = run.db;
    schemaStep(run, "agregar " + column + " a " + table,
               [&] { return !db.hasTable(table) || hasColumn(db, table, column); },
               [&] { return db.exec("ALTER TABLE " + table + " ADD COLUMN " + column + " " + type); });
}

void addStatementSequence(UpgradeRun& run, const std::string& table) {
    Database& db = run.db;
    // Every existing row belongs to the first statement of its period.
    schemaStep(run, "agregar PCABESSEC a " + table,
               [&] { return !db.hasTable(table) || hasColumn(db, table, "PCABESSEC"); },
               [&] {
                   return db.exec("ALTER TABLE " + table + " ADD COLUMN PCABESSEC DOUBLE DEFAULT 0") &&
                          db.exec("UPDATE " + table + " SET PCABESSEC = 0");
               });
}

// Drops and creates the index in one step.
void createIndexStep(UpgradeRun& run, const std::string& what, const IndexTarget& target, bool keepOld) {
    Database& db = run.db;
    schemaStep(
        run, what, [&] { return !db.hasTable(target.table) || indexMatches(db, target); },
        [&] {
            return db.exec(std::string("DROP INDEX IF EXISTS ") + target.name) && db.exec(createIndexSql(target));
        },
        keepOld);
}

void rebuildIndexes(UpgradeRun& run) {
    // A key the stored rows contradict keeps the old one.
    for (const auto& target : rebuiltIndexes())
        createIndexStep(run, std::string("reconstruir ") + target.name, target, true);
}

// Each table by its own step: a start stopped between them leaves the second one for the next.
void createParcelTables(UpgradeRun& run) {
    Database& db = run.db;
    schemaStep(run, "crear PERPADRON", [&] { return db.hasTable("PERPADRON"); },
               [&] { return db.exec(kParcelGroupTable); });
    schemaStep(run, "crear PERPADRON1", [&] { return db.hasTable("PERPADRON1"); },
               [&] { return db.exec(kParcelTable); });
}

// A deed's parcel groups by the deed: the primary key begins with the group number, so without
// this index reaching one deed's groups would walk the whole table.
void addParcelGroupDeedIndex(UpgradeRun& run) {
    const IndexTarget target{"PERPADRON", "IPERPADRON2", false,
                             {"MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO", "PCABESBIS", "PCABESSEC"}};
    createIndexStep(run, std::string("crear ") + target.name, target, false);
}

// A deed's parcels by the deed, for the same reason (an index only: the key stays as it is).
void addParcelDeedIndex(UpgradeRun& run) {
    const IndexTarget target{"PERPADRON1", "IPERPADRON12", false,
                             {"MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO", "PCABESBIS", "PCABESSEC"}};
    createIndexStep(run, std::string("crear ") + target.name, target, false);
}

// What a slip's payment paid is kept apart from the deed's total, which later lines change. A
// file from before has nothing else to go by: each paid deed paid its total. Column and amounts
// in one step, so a file never has the column without them.
void addPaidAmount(UpgradeRun& run) {
    Database& db = run.db;
    schemaStep(run, "agregar PCabBolImporte a PERCABE",
               [&] { return !db.hasTable("PERCABE") || hasColumn(db, "PERCABE", "PCABBOLIMPORTE"); },
               [&] {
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
// without it: each such deed paid its total, kept here before this program changes the total.
// The readers count those deeds right without it, and every write of a total keeps it first,
// so this only brings rows up to date: a start that cannot do it goes on, and the next one
// tries again.
void keepUnrecordedPaidAmounts(UpgradeRun& run) {
    Database& db = run.db;
    const std::string what = "registrar el importe pagado en PERCABE";
    if (!run.outcome.ok() || !hasColumn(db, "PERCABE", "PCABBOLIMPORTE"))
        return;
    // An ordinary start writes nothing, so it never waits on another workstation's long write.
    boundWaits(run);
    {
        const OwnReads reads(db);
        db::Recordset deeds(db, "PERCABE", "IPERCABE");
        bool any = false;
        for (bool more = deeds.isOpen() && deeds.moveFirst(); more && !any; more = deeds.moveNext())
            any = db::PaidAmountUnrecorded(deeds);
        if (db::ReadFailedOn(deeds)) {
            rowsFailed(run, what, {reads.failedCode(), db::FirstReadFault({&deeds})}, false);
            return;
        }
        if (!any)
            return;
    }
    const auto failed = runStep(run, {}, [&] {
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
    if (failed)
        rowsFailed(run, what, *failed, false);
}

}  // namespace

UpgradeOutcome PINICIO(Context& ctx) { return PINICIO(ctx.db, ctx.today()); }

UpgradeOutcome PINICIO(Database& db, const Date& today) {
    const int busyMs = db.busyTimeout();
    UpgradeRun run{db, Clock::now() + std::chrono::milliseconds(busyMs), {}};
    db.clearReadFailure();
    db.invalidateSchema();
    writeVersionRow(run, today);

    if (db.hasTable("OPERA"))
        upgradeNomenclator(run);
    addColumnIfMissing(run, "PERDETA", "PDETOPERACALC", "TEXT COLLATE RTRIM");
    addColumnIfMissing(run, "PERDETA", "PDetExCuil", "DOUBLE");
    addColumnIfMissing(run, "MAESTRO", "MAEESCBNRO", "DOUBLE");
    addColumnIfMissing(run, "MAESTRO", "MAEESCBANO", "DOUBLE");
    for (const char* table : {"PERCABE", "PERDETA", "CONSTANCIA"})
        addStatementSequence(run, table);
    rebuildIndexes(run);
    createParcelTables(run);
    // The operation line a parcel group belongs to, so deleting a line takes its own parcels.
    addColumnIfMissing(run, "PERPADRON", "PPADDETNRO", "DOUBLE");
    addParcelGroupDeedIndex(run);
    addParcelDeedIndex(run);
    addPaidAmount(run);
    checkDescriptions(run);
    keepUnrecordedPaidAmounts(run);
    checkDescriptions(run);
    // What the run could not read is said through its outcome: the program's own first failed
    // read must still be told.
    db.clearReadFailure();
    db.invalidateSchema();
    db.setBusyTimeout(busyMs);
    return run.outcome;
}

std::string UpgradeFailureText(const std::string& dataFile, const UpgradeOutcome& outcome) {
    return "No se pudo actualizar el archivo de datos " + dataFile +
           " a esta versión del aplicativo: no se pudo " + outcome.failedStep + db::FaultEnding(outcome.fault, dataFile);
}

std::string DamageFoundText(const std::string& dataFile, const UpgradeOutcome& outcome) {
    return "El archivo de datos " + dataFile + " está dañado: una parte de sus datos no se puede leer (no se pudo " +
           outcome.damagedStep + "). Donde se lean los datos dañados, el aplicativo lo dirá. " + db::kRestoreFromMenu;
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
