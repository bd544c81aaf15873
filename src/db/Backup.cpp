#include "db/Backup.h"

#include "common/FileSync.h"
#include "common/Leftovers.h"
#include "common/SystemError.h"
#include "db/DataFileUse.h"
#include "db/FileFault.h"
#include "db/SetAside.h"

#include <sqlcipher/sqlite3.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tarvi::db {

namespace fs = std::filesystem;

namespace {

// The tables every data file of the program holds from the start.
constexpr std::array<const char*, 12> kProgramTables = {"SISTEMA", "MAESTRO",  "LOCALIDAD", "PADRON",
                                                        "FERIADO", "VENAGENTE", "OPERA",     "DECLARA",
                                                        "PERCABE", "PERDETA",  "CONSTANCIA", "ARCHIVO"};

constexpr const char* kBusyText = "otro usuario tiene el archivo de datos en uso";
constexpr const char* kNothingChanged = ". No se modificó nada.";

std::string InUseText(const std::string& file) {
    return "el archivo de datos " + file +
           " está abierto en otra estación de trabajo (o en otra ventana del aplicativo): ciérrelo allí y vuelva a "
           "intentarlo. No se modificó nada.";
}

BackupOutcome outcome(BackupResult r, std::string reason = {}) { return BackupOutcome{r, std::move(reason), {}}; }

// The fault of a system error number, as the engine's are told (FileFault.h).
FileFault FaultOfSystemError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileFault::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return FileFault::NotWritable;
    case EIO: return FileFault::InputOutput;
    default: return FileFault::Other;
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

// How many pages a restore copies between two turns of `working` (a few megabytes).
constexpr int kPagesPerStep = 512;

// Copies every page of `from` into `to`, retrying a busy file until the deadline (`waiting`
// says that it waits between tries). In one step, unless `working` is given: then in steps,
// with `working` run through `waiting` between them. Answers SQLITE_DONE, or the engine's code
// of what stopped it (busy or locked: held past the deadline); the engine's words go to the log.
int CopyPages(sqlite3* to, sqlite3* from, int maxWaitMs, Database& waiting, const Working& working = {}) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        LogEngineError("copiar el archivo de datos", sqlite3_errmsg(to));
        const int code = sqlite3_extended_errcode(to);
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWaitMs);
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(backup, working ? kPagesPerStep : -1);
        if (rc == SQLITE_OK) {
            waiting.runAsNotice(working);
            continue;
        }
        if (!IsBusyCode(rc))
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        waiting.waitingForFile();
        sqlite3_sleep(50);
    }
    waiting.waitForFileOver();
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE && finish == SQLITE_OK)
        return SQLITE_DONE;
    const int code = rc == SQLITE_DONE ? finish : rc;
    if (!IsBusyCode(code))
        LogEngineError("copiar el archivo de datos", sqlite3_errstr(code));
    return code;
}

// Why a save stopped, from the engine's code: the data file's own damage is said as such (a
// copy of it would not serve to restore it), and so is a full disk where the copy goes.
BackupOutcome SaveFailed(Database& source, int code, const std::string& destination) {
    if (IsBusyCode(code))
        return outcome(BackupResult::Locked, kBusyText);
    const FileFault fault = (code & 0xff) == SQLITE_FULL ? FileFault::DiskFull : FaultOf(source, code);
    switch (fault) {
    case FileFault::Damaged:
        return outcome(BackupResult::Failed,
                       "el archivo de datos " + source.path() +
                           " está dañado: una parte de sus datos no se puede leer, y una copia suya no serviría para "
                           "restaurarlo. No se modificó nada. " + kRestoreFromMenu);
    case FileFault::DiskFull:
        return outcome(BackupResult::Failed, "no queda lugar en el disco de la carpeta " + FolderOf(destination) +
                                                 kNothingChanged);
    case FileFault::NotWritable:
        return outcome(BackupResult::Failed, "no se puede escribir en la carpeta " + FolderOf(destination) +
                                                 kNothingChanged);
    case FileFault::InputOutput:
        return outcome(BackupResult::Failed, "el sistema no pudo leer el archivo de datos o escribir la copia "
                                             "(error de entrada/salida del disco). No se modificó nada.");
    default: return outcome(BackupResult::Failed, std::string("no se pudo copiar el archivo de datos") + kNothingChanged);
    }
}

// Why the restored copy could not be made in the data folder.
BackupOutcome CopyFailed(FileFault fault, const std::string& dataFile, std::uintmax_t size, const std::string& words) {
    const std::string folder = FolderOf(dataFile);
    switch (fault) {
    case FileFault::DiskFull: {
        const std::uintmax_t megabytes = (size + (1u << 20) - 1) >> 20;
        return outcome(BackupResult::Failed, "no queda lugar en el disco de la carpeta de datos " + folder +
                                                 ": la copia restaurada necesita unos " + std::to_string(megabytes) +
                                                 " MB libres a su lado mientras se prepara" + kNothingChanged);
    }
    case FileFault::NotWritable:
        return outcome(BackupResult::Failed,
                       "no se puede escribir en la carpeta de datos " + folder + ", donde se prepara la copia restaurada" +
                           kNothingChanged);
    case FileFault::InputOutput:
        return outcome(BackupResult::Failed, "el sistema no pudo escribir la copia restaurada en la carpeta de datos " +
                                                 folder + " (error de entrada/salida del disco)" + kNothingChanged);
    case FileFault::Held: return outcome(BackupResult::Locked, kBusyText);
    default:
        return outcome(BackupResult::Failed, "no se pudo preparar la copia restaurada en la carpeta de datos " + folder +
                                                 (words.empty() ? "" : ": " + words) + kNothingChanged);
    }
}

// Runs `step` on a thread of its own while this one runs `working` every few hundredths of a
// second (the windows paint meanwhile), when given: a check of a large file is one long step of
// the engine, and so is writing it through to the disk. What the step uses (a connection, a
// file) must be its own, used by nothing else meanwhile. Answers what the step answers.
template <typename Step>
auto WhileWorking(const Step& step, const Working& working) {
    if (!working)
        return step();
    auto done = std::async(std::launch::async, step);
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        working();
    return done.get();
}

// The engine's own exclusive lock of the data file, from the start of a restore to the rename:
// no connection is in the middle of a write (its journal beside the file, which a later open
// would play into whatever file has the name) when the file is replaced.
class EngineHold {
public:
    EngineHold(Database& db, int maxWaitMs) : db_(db) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWaitMs);
        for (;;) {
            code_ = sqlite3_exec(db_.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            if (code_ == SQLITE_OK || !IsBusyCode(code_) || std::chrono::steady_clock::now() >= deadline)
                break;
            db_.waitingForFile();
            sqlite3_sleep(50);
        }
        db_.waitForFileOver();
        if (code_ != SQLITE_OK && !IsBusyCode(code_))
            LogEngineError("reservar " + db_.path(), sqlite3_errmsg(db_.handle()));
    }
    // Nothing was written through the connection: ending its transaction writes nothing either.
    ~EngineHold() {
        if (held())
            sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    EngineHold(const EngineHold&) = delete;
    EngineHold& operator=(const EngineHold&) = delete;
    bool held() const { return code_ == SQLITE_OK; }
    int code() const { return code_; }

private:
    Database& db_;
    int code_ = SQLITE_OK;
};

// The restored copy: made whole beside the data file under a name of its own (held by its
// writer's lock, so that no start takes it for a leftover meanwhile), written through to the
// disk and renamed over the data file. Removed, with its journal, unless put in place.
class RestoredCopy {
public:
    RestoredCopy(std::string dataFile, std::string key)
        : file_(std::move(dataFile)), key_(std::move(key)), own_(MakeOwnFile(file_, kRestoreCopySuffix)),
          temp_(own_.path) {}
    ~RestoredCopy() {
        if (!own_.made() || placed_)
            return;
        std::error_code ec;
        fs::remove(temp_ + "-journal", ec);
        fs::remove(temp_, ec);
    }
    RestoredCopy(const RestoredCopy&) = delete;
    RestoredCopy& operator=(const RestoredCopy&) = delete;

    // Copies every page of `from` into it and writes it through to the disk. `waiting` tells
    // the waits for the backup file; `size` is the backup's, for a disk that has no room for it.
    BackupOutcome build(Database& from, int maxWaitMs, Database& waiting, std::uintmax_t size, const Working& working) {
        if (!own_.made())
            return CopyFailed(FaultOfSystemError(own_.error), file_, size, SystemErrorWords(own_.error));
        int code = SQLITE_DONE;
        {
            auto opened = Database::open(temp_, key_, true);
            if (!opened.db)
                return CopyFailed(FileFault::Other, file_, size, {});
            code = CopyPages(opened.db->handle(), from.handle(), maxWaitMs, waiting, working);
        }
        if (code != SQLITE_DONE)
            return CopyFailed(IsBusyCode(code) ? FileFault::Held : FaultOf(code), file_, size, {});
        // The copy's connection is closed: nothing else has the file.
        const auto sync = [this] { return SyncFile(temp_); };
        if (const int error = WhileWorking(sync, [&] { waiting.runAsNotice(working); }); error != 0)
            return CopyFailed(FaultOfSystemError(error), file_, size, SystemErrorWords(error));
        return outcome(BackupResult::Done);
    }

    // Gives it the data file's permissions (and owner and group, as far as this user may: the
    // other workstations' users must go on writing it) and renames it over the data file.
    // Answers 0, or the system's error number with the data file as it was.
    int putInPlace() {
        struct stat info {};
        if (::stat(file_.c_str(), &info) == 0) {
            if (::chown(temp_.c_str(), info.st_uid, info.st_gid) != 0)
                (void)!::chown(temp_.c_str(), static_cast<uid_t>(-1), info.st_gid);
            (void)!::chmod(temp_.c_str(), info.st_mode & 07777);
        }
        if (::rename(temp_.c_str(), file_.c_str()) != 0)
            return errno;
        placed_ = true;
        // The new name is the restore's last step: what the disk missed of it a later start finds
        // as the old file under the name and the copy beside it.
        (void)SyncFolder(FolderOf(file_));
        return 0;
    }

private:
    std::string file_, key_;
    const OwnFile own_;
    const std::string temp_;
    bool placed_ = false;
};

// Puts the copy of `from` in the place of the data file of `target`, keeping a damaged one
// beside it. Called under the exclusive mark, with no transaction of the connection open.
BackupOutcome ReplaceByCopy(Database& target, Database& from, const std::string& key, int maxWaitMs,
                            std::uintmax_t size, const Working& working) {
    const std::string file = target.path();
    // Declared first: a copy of the damaged file reads it through a descriptor of its own, and
    // closing that drops the process's record locks on the file, the engine's among them.
    std::optional<SetAsideFile> aside;
    EngineHold hold(target, maxWaitMs);
    if (!hold.held()) {
        if (IsBusyCode(hold.code()))
            return outcome(BackupResult::Locked, kBusyText);
        return outcome(BackupResult::Failed,
                       "no se pudo reservar el archivo de datos " + file + " para restaurarlo" + kNothingChanged);
    }
    // Read before anything is made: the damage is the old file's, whatever the copy brings (a
    // page the disk cannot give is found so too).
    target.runAsNotice(working);
    const bool damaged = QuickCheckFindsDamage(target);
    target.runAsNotice(working);
    RestoredCopy copy(file, key);
    if (BackupOutcome built = copy.build(from, maxWaitMs, target, size, working); !built.ok())
        return built;
    target.runAsNotice(working);
    if (damaged) {
        aside.emplace(file, [&] { target.runAsNotice(working); });
        if (!aside->ok())
            return outcome(BackupResult::Failed,
                           "no se pudo apartar el archivo de datos dañado: " + aside->failure() + kNothingChanged);
    }
    if (const int error = copy.putInPlace(); error != 0) {
        if (aside)
            aside->undo();
        return outcome(BackupResult::Failed, "no se pudo poner la copia restaurada en lugar del archivo de datos " +
                                                 file + ": " + SystemErrorWords(error) + kNothingChanged);
    }
    BackupOutcome done = outcome(BackupResult::Done);
    if (aside) {
        done.kept = aside->kept();
        done.keptUnreadable = aside->unreadable();
    }
    return done;
}

}  // namespace

BackupOutcome SaveBackup(Database& source, const std::string& destination, int maxWaitMs) {
    const std::string temp = destination + ".tmp";
    std::error_code ec;
    fs::remove(temp, ec);
    int code = SQLITE_DONE;
    {
        auto opened = Database::open(temp, DatabasePassword(), true);
        if (!opened.db)
            return outcome(BackupResult::Failed, opened.message);
        // Pending walks of the program must not hold the source's read lock against itself.
        source.releaseReadLocks();
        NoBusyWait noWait(source);
        code = CopyPages(opened.db->handle(), source.handle(), maxWaitMs, source);
    }
    BackupOutcome result = code == SQLITE_DONE ? outcome(BackupResult::Done) : SaveFailed(source, code, destination);
    if (result.ok()) {
        int error = SyncFile(temp);
        if (error == 0 && ::rename(temp.c_str(), destination.c_str()) != 0)
            error = errno;
        if (error != 0)
            result = outcome(BackupResult::Failed,
                             "no se pudo grabar la copia " + destination + ": " + SystemErrorWords(error) + kNothingChanged);
        else
            (void)SyncFolder(FolderOf(destination));
    }
    if (!result.ok()) {
        fs::remove(temp + "-journal", ec);
        fs::remove(temp, ec);
    }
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

BackupOutcome CheckBackup(const std::string& path, const std::string& key, const Working& working) {
    const auto refused = [](std::string reason) { return outcome(BackupResult::Refused, reason + kNothingChanged); };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return refused("no se encuentra la copia " + path);
    // The engine would take an empty file for a new database.
    if (fs::file_size(path, ec) == 0)
        return refused("la copia " + path + " está vacía");
    // A copy that cannot be read is said as such, not as a wrong key.
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); fd >= 0)
        ::close(fd);
    else
        return refused("no se puede leer la copia " + path + ": " + SystemErrorWords(errno));
    auto opened = Database::openForReading(path, key);
    if (!opened.db)
        return refused(opened.status == Database::OpenStatus::WrongKeyOrNotDatabase
                           ? "la copia " + path + " no se abre con la clave del sistema"
                           : "no se puede leer la copia " + path);
    std::vector<std::vector<Value>> rows;
    const bool whole = WhileWorking(
        [&] {
            return opened.db->query("PRAGMA integrity_check", {}, rows) && !rows.empty() && !rows[0].empty() &&
                   std::holds_alternative<std::string>(rows[0][0]) && std::get<std::string>(rows[0][0]) == "ok";
        },
        working);
    if (!whole)
        return refused("la copia " + path + " está dañada");
    for (const char* table : kProgramTables)
        if (!opened.db->hasTable(table))
            return refused("la copia " + path + " no es un archivo de datos del sistema (falta la tabla " + table +
                           ")");
    rows.clear();
    if (!opened.db->query("SELECT count(*) FROM SISTEMA WHERE SistemaNro > 0", {}, rows) || rows.empty() ||
        !std::holds_alternative<std::int64_t>(rows[0][0]) || std::get<std::int64_t>(rows[0][0]) == 0)
        return refused("la copia " + path + " no tiene la fila de versión del sistema");
    return outcome(BackupResult::Done);
}

BackupOutcome RestoreBackup(Database& target, const std::string& backup, const std::string& key, int maxWaitMs,
                            const Working& working) {
    if (BackupOutcome same = CheckNotTheDataFile(backup, target.path()); !same.ok())
        return same;
    const Working throughTarget = working ? Working([&] { target.runAsNotice(working); }) : Working();
    if (BackupOutcome checked = CheckBackup(backup, key, throughTarget); !checked.ok())
        return checked;
    auto opened = Database::openForReading(backup, key);
    if (!opened.db)
        return outcome(BackupResult::Refused, "no se puede leer la copia " + backup + kNothingChanged);
    if (target.transactionDepth() > 0)
        return outcome(BackupResult::Failed,
                       std::string("hay una transacción abierta en el archivo de datos") + kNothingChanged);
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
    const auto markBack = [&] {
        if (programMark)
            (void)use->takeShared();
        else
            use->letGo();
    };
    // A connection whose file an earlier restore replaced reads the old file: it restores nothing.
    if (!use->namesTheFile()) {
        markBack();
        return outcome(BackupResult::Failed, "el archivo de datos " + target.path() +
                                                 " ya fue reemplazado por una restauración: cierre el aplicativo e "
                                                 "inícielo nuevamente. No se modificó nada.");
    }
    // The connection's own pending walks would keep the file busy for the copy.
    target.releaseReadLocks();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(backup, ec);
    BackupOutcome result;
    {
        NoBusyWait noWait(target);
        result = ReplaceByCopy(target, *opened.db, key, maxWaitMs, ec ? 0 : size, working);
    }
    target.invalidateSchema();
    markBack();
    return result;
}

}  // namespace tarvi::db
