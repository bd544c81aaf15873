#include "db/Backup.h"

#include "common/SystemError.h"
#include "db/DataFileUse.h"
#include "db/FileFault.h"

#include <sqlcipher/sqlite3.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tarvi::db {

namespace fs = std::filesystem;

namespace {

// The tables every data file of the program holds from the start.
constexpr std::array<const char*, 12> kProgramTables = {"SISTEMA", "MAESTRO",  "LOCALIDAD", "PADRON",
                                                        "FERIADO", "VENAGENTE", "OPERA",     "DECLARA",
                                                        "PERCABE", "PERDETA",  "CONSTANCIA", "ARCHIVO"};

constexpr const char* kBusyText = "otro usuario tiene el archivo de datos en uso";

std::string InUseText(const std::string& file) {
    return "el archivo de datos " + file +
           " está abierto en otra estación de trabajo (o en otra ventana del aplicativo): ciérrelo allí y vuelva a "
           "intentarlo. No se modificó nada.";
}

BackupOutcome outcome(BackupResult r, std::string reason = {}) { return BackupOutcome{r, std::move(reason)}; }

// The system's reason a file could not be read, in the words of the program.
std::string SystemReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "no tiene permiso para leerla";
    case ENOENT: return "no existe";
    case EIO: return "error de lectura del disco";
    default: return SystemErrorWords(error);
    }
}

// The copy waits by its own clock: the engine's busy handler would add its timeout to every try.
class NoBusyWait {
public:
    explicit NoBusyWait(Database& db) : db_(db), ms_(db.busyTimeout()) { db_.setBusyTimeout(0); }
    ~NoBusyWait() { db_.setBusyTimeout(ms_); }
    NoBusyWait(const NoBusyWait&) = delete;
    NoBusyWait& operator=(const NoBusyWait&) = delete;

private:
    Database& db_;
    int ms_;
};

// What a person is told of a copy the engine failed: its own words go to the log.
BackupOutcome CopyFailed(const std::string& engineText) {
    LogEngineError("copiar el archivo de datos", engineText);
    return outcome(BackupResult::Failed, "no se pudo copiar el archivo de datos. No se modificó nada");
}

// Copies every page of `from` into `to` in one step, retrying a busy file until the deadline
// (`waiting` says that it waits between tries).
BackupOutcome CopyPages(sqlite3* to, sqlite3* from, int maxWaitMs, Database& waiting) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return CopyFailed(sqlite3_errmsg(to));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWaitMs);
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        waiting.waitingForFile();
        sqlite3_sleep(50);
    }
    waiting.waitForFileOver();
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE && finish == SQLITE_OK)
        return outcome(BackupResult::Done);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return outcome(BackupResult::Locked, kBusyText);
    return CopyFailed(sqlite3_errstr(rc == SQLITE_DONE ? finish : rc));
}

// The engine reads every page of the target that a copy replaces, and a page that no longer
// reads as written (a damaged file, the very reason for most restores) stops the copy. The
// target is then emptied and the copy written into it, which reads nothing of the old file; its
// bytes are kept beside it meanwhile and put back if the copy fails. Called under the
// exclusive mark, with no transaction of the connection open (so no lock of its own that
// closing another descriptor of the file could drop).
BackupOutcome CopyOverDamaged(Database& target, sqlite3* from, int maxWaitMs) {
    const fs::path file = target.path();
    const fs::path kept = file.string() + ".dañado";
    std::error_code ec;
    if (!fs::copy_file(file, kept, fs::copy_options::overwrite_existing, ec))
        return outcome(BackupResult::Failed, "no se pudo apartar el archivo de datos dañado: " + SystemErrorWords(ec.value()));
    if (::truncate(file.c_str(), 0) != 0) {
        const std::string why = SystemErrorWords(errno);
        fs::remove(kept, ec);
        return outcome(BackupResult::Failed, "no se pudo vaciar el archivo de datos dañado: " + why);
    }
    // The connection sees the emptied file at its next lock, and forgets what it had read.
    BackupOutcome copied = CopyPages(target.handle(), from, maxWaitMs, target);
    if (!copied.ok() && !fs::copy_file(kept, file, fs::copy_options::overwrite_existing, ec)) {
        copied.reason += ". El archivo de datos dañado quedó en " + kept.string();
        return copied;
    }
    fs::remove(kept, ec);
    return copied;
}

}  // namespace

BackupOutcome SaveBackup(Database& source, const std::string& destination, int maxWaitMs) {
    const std::string temp = destination + ".tmp";
    std::error_code ec;
    fs::remove(temp, ec);
    BackupOutcome result;
    {
        auto opened = Database::open(temp, DatabasePassword(), true);
        if (!opened.db)
            return outcome(BackupResult::Failed, opened.message);
        // Pending walks of the program must not hold the source's read lock against itself.
        source.releaseReadLocks();
        NoBusyWait noWait(source);
        result = CopyPages(opened.db->handle(), source.handle(), maxWaitMs, source);
    }
    if (result.ok()) {
        fs::rename(temp, destination, ec);
        if (ec) {
            LogEngineError("renombrar " + temp, ec.message());
            result = outcome(BackupResult::Failed, "no se pudo grabar la copia " + destination);
        }
    }
    if (!result.ok())
        fs::remove(temp, ec);
    return result;
}

BackupOutcome CheckNotTheDataFile(const std::string& copy, const std::string& dataFile) {
    std::error_code ec;
    if (!fs::equivalent(copy, dataFile, ec))
        return outcome(BackupResult::Done);
    return outcome(BackupResult::Refused, "el archivo elegido (" + copy + ") es el mismo archivo de datos " + dataFile +
                                              ", no una copia de respaldo. Elija la copia hecha con \"Salvar Datos del "
                                              "Sistema\" (" + kBackupFileName + "). No se modificó nada.");
}

BackupOutcome CheckBackup(const std::string& path, const std::string& key) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return outcome(BackupResult::Refused, "no se encuentra la copia " + path);
    // The engine would take an empty file for a new database.
    if (fs::file_size(path, ec) == 0)
        return outcome(BackupResult::Refused, "la copia " + path + " está vacía");
    // A copy that cannot be read is said as such, not as a wrong key.
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); fd >= 0)
        ::close(fd);
    else
        return outcome(BackupResult::Refused, "no se puede leer la copia " + path + ": " + SystemReason(errno));
    auto opened = Database::openForReading(path, key);
    if (!opened.db)
        return outcome(BackupResult::Refused, opened.status == Database::OpenStatus::WrongKeyOrNotDatabase
                                                  ? "la copia " + path + " no se abre con la clave del sistema"
                                                  : "no se puede leer la copia " + path);
    std::vector<std::vector<Value>> rows;
    if (!opened.db->query("PRAGMA integrity_check", {}, rows) || rows.empty() || rows[0].empty() ||
        !std::holds_alternative<std::string>(rows[0][0]) || std::get<std::string>(rows[0][0]) != "ok")
        return outcome(BackupResult::Refused, "la copia " + path + " está dañada");
    for (const char* table : kProgramTables)
        if (!opened.db->hasTable(table))
            return outcome(BackupResult::Refused,
                           "la copia " + path + " no es un archivo de datos del sistema (falta la tabla " + table + ")");
    rows.clear();
    if (!opened.db->query("SELECT count(*) FROM SISTEMA WHERE SistemaNro > 0", {}, rows) || rows.empty() ||
        !std::holds_alternative<std::int64_t>(rows[0][0]) || std::get<std::int64_t>(rows[0][0]) == 0)
        return outcome(BackupResult::Refused, "la copia " + path + " no tiene la fila de versión del sistema");
    return outcome(BackupResult::Done);
}

BackupOutcome RestoreBackup(Database& target, const std::string& backup, const std::string& key, int maxWaitMs) {
    if (BackupOutcome same = CheckNotTheDataFile(backup, target.path()); !same.ok())
        return same;
    if (BackupOutcome checked = CheckBackup(backup, key); !checked.ok())
        return checked;
    auto opened = Database::openForReading(backup, key);
    if (!opened.db)
        return outcome(BackupResult::Refused, "no se puede leer la copia " + backup);
    if (target.transactionDepth() > 0)
        return outcome(BackupResult::Failed, "hay una transacción abierta en el archivo de datos");
    // The program's own mark is made exclusive in one step, which keeps it shared when refused.
    // A connection without one gets one to keep: closing its descriptor now would drop the
    // connection's own locks on the file.
    const bool programMark = target.use() != nullptr;
    if (!programMark)
        target.holdUse(std::make_unique<DataFileUse>(target.path()));
    DataFileUse* use = target.use();
    if (!use->takeExclusive()) {
        if (use->refusedByAnother())
            return outcome(BackupResult::InUse, InUseText(target.path()));
        LogEngineError("marcar en uso", use->failure());
        return outcome(BackupResult::Failed,
                       "no se pudo comprobar que ninguna otra estación de trabajo tenga abierto el archivo de datos " +
                           target.path() + ". No se modificó nada.");
    }
    // The connection's own pending walks would keep the file busy for the copy.
    target.releaseReadLocks();
    BackupOutcome result;
    {
        NoBusyWait noWait(target);
        result = CopyPages(target.handle(), opened.db->handle(), maxWaitMs, target);
        if (result.result == BackupResult::Failed && QuickCheckFindsDamage(target))
            result = CopyOverDamaged(target, opened.db->handle(), maxWaitMs);
    }
    target.invalidateSchema();
    if (programMark)
        (void)use->takeShared();
    else
        use->letGo();
    return result;
}

}  // namespace tarvi::db
