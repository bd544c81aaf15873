// Opening or creating the data file, refusing anything that is not ours without touching it.
#include "db/DataFile.h"

#include "common/Leftovers.h"
#include "db/Backup.h"
#include "db/DataFileUse.h"
#include "db/FileFault.h"
#include "db/Pinicio.h"
#include "db/Schema.h"
#include "db/SetAside.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarvi::db {

namespace fs = std::filesystem;

namespace {

DataFileResult failure(std::string message) {
    DataFileResult r;
    r.message = std::move(message);
    return r;
}

// Writable for this process, and not marked read-only for everyone (the mark a person sets on
// purpose; the system administrator's account would otherwise write through it).
bool isWritable(const fs::path& path, int mode) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(path.c_str(), mode) == 0;
}

bool isWritableFolder(const fs::path& folder) { return isWritable(folder, W_OK | X_OK); }

constexpr const char* kNewFileSuffix = ".nuevo";

// Removes what a run killed while it wrote a file of its own beside the data file left in the
// folder: "GX_DATA.MDB.<process><suffix>" and that file's journal, the latter decided by the
// former. Answers how many were removed.
int RemoveOwnFiles(const fs::path& folder, const std::string& suffix) {
    const std::string prefix = std::string(kDataFileName) + ".";
    const std::string journal = suffix + "-journal";
    const auto endsWith = [](const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    return RemoveLeftovers(folder.string(), [&](const std::string& name) -> std::optional<std::string> {
        if (name.rfind(prefix, 0) != 0)
            return std::nullopt;
        if (endsWith(name, suffix) && name.size() > prefix.size() + suffix.size())
            return name;
        if (endsWith(name, journal) && name.size() > prefix.size() + journal.size())
            return name.substr(0, name.size() - std::string("-journal").size());
        return std::nullopt;
    });
}

// What a first start killed while it made the data file left: its new file and journal.
void RemoveStartLeftovers(const fs::path& folder) { (void)RemoveOwnFiles(folder, kNewFileSuffix); }

// What a restore killed before it put its copy in place left (Backup.h): the copy and its
// journal, a copy of the damaged file under way. The data file's name still holds the file
// from before that restore. Answers whether any was found.
bool RemoveRestoreLeftovers(const fs::path& folder) {
    const int copies = RemoveOwnFiles(folder, kRestoreCopySuffix);
    return copies + RemoveOwnFiles(folder, kSetAsideCopySuffix) > 0;
}

// What a start says of a restore that did not end: whether it removed the half-restored copy,
// and the names it took back from the data file (`secondNames`, SetAside.h).
std::string InterruptedRestoreText(const fs::path& file, bool copyRemoved,
                                   const std::vector<std::string>& secondNames) {
    std::string text = "Una restauración de datos del sistema no terminó (el aplicativo se cerró o el equipo se "
                       "apagó mientras restauraba): el archivo de datos " + file.string() +
                       " quedó como estaba antes de ella";
    if (copyRemoved)
        text += ", y se borró la copia a medio restaurar que había quedado a su lado";
    text += ".";
    for (const std::string& name : secondNames)
        text += " Se quitó el nombre " + name +
                " que la restauración le había dado al archivo de datos para guardarlo: era el mismo archivo, no una "
                "copia aparte, y habría cambiado con cada grabación.";
    return text + " Si quiere poner la copia de seguridad en su lugar, vuelva a hacerlo con \"Restaurar Datos del "
                  "Sistema\" del menú \"Mantenimiento\".";
}

// The rest of a refusal when a restore set a damaged data file aside beside `file` (`kept`):
// those are the data to go on with, not the file refused. A journal left beside the data
// file's name would be played into whatever file takes that name, so it goes with the file.
std::string KeptFileAdvice(const fs::path& file, const std::string& kept, bool fileThere) {
    const std::string journal = file.string() + "-journal";
    std::error_code ec;
    const bool journalThere = fs::exists(journal, ec);
    std::string away;
    if (fileThere && journalThere)
        away = "cambie el nombre del archivo " + file.string() + " y el de " + journal + ", ";
    else if (fileThere)
        away = "cambie el nombre del archivo " + file.string() + ", ";
    else if (journalThere)
        away = "cambie el nombre del archivo " + journal + ", ";
    return " A su lado está " + kept + ", el archivo de datos dañado que apartó una restauración de datos del "
           "sistema. Para seguir con esos datos, cierre el aplicativo en todas las estaciones de trabajo, " + away +
           "dele a " + kept + " el nombre " + kDataFileName +
           " e inicie el aplicativo nuevamente: abrirá esos datos, dirá si una parte de ellos no se puede leer, y "
           "desde allí podrá poner en su lugar la copia de seguridad con \"Restaurar Datos del Sistema\" del menú "
           "\"Mantenimiento\".";
}

// A good file opened with another key reads exactly as a damaged one: the key is looked at
// first, before anyone puts a backup in the place of a file that is whole.
std::string WrongKeyText(const fs::path& file) {
    return "El archivo de datos " + file.string() +
           " no se abre con la clave de este aplicativo. Antes que nada verifique que esta estación de trabajo use "
           "la misma clave que las demás (la variable de entorno GX_DB_PASSWORD): con otra clave un archivo sano no "
           "se abre, y no hay que reponer ninguna copia. Si no es la clave, el archivo está dañado o no es una base de "
           "datos.";
}

// A refusal, with where the bytes a restore set aside are when it did.
DataFileResult refusal(const fs::path& file, std::string message, const std::string& elseAdvice = {}) {
    const std::string kept = LastKeptFile(file.string());
    std::error_code ec;
    if (kept.empty())
        return failure(std::move(message) + elseAdvice);
    return failure(std::move(message) + KeptFileAdvice(file, kept, fs::exists(file, ec)));
}

// Every start writes (the upgrade, the day's rows): a file that cannot take them is refused
// before anything else, not at the first save with a message about another workstation. The
// run's mark (DataFileUse.h) relies on it: it opens the file for writing only. Empty when the
// file and its folder can be written.
std::string UnwritableRefusal(const fs::path& folder, const fs::path& file) {
    if (!isWritable(file, R_OK | W_OK))
        return "El archivo de datos " + file.string() + " es de solo lectura.";
    if (!isWritableFolder(folder))
        return "La carpeta de datos " + folder.string() + " no admite escritura: el archivo " + file.string() +
               " no se puede modificar.";
    return {};
}

// A new file is made whole under a name of its own beside the data file and only then given
// the data file's name, so a start killed half-way leaves either no data file or a whole one.
// The link fails when another workstation has put its own new file in place meanwhile: that
// one is then opened like any other.
DataFileResult createDataFile(const fs::path& file, const std::string& key, const std::function<void()>& waitNotice) {
    std::error_code ec;
    // The name is this start's own (another workstation's process may have the same number):
    // made here, and held until the file has its final name, so no other start takes it for a
    // leftover meanwhile.
    const OwnFile own = MakeOwnFile(file.string(), kNewFileSuffix);
    const fs::path temp = own.path;
    if (!own.made())
        return failure("No se puede crear el archivo de datos " + file.string() +
                       ": la carpeta no admite escritura.");
    const fs::path tempJournal = temp.string() + "-journal";
    auto opened = Database::open(temp.string(), key, true);
    if (!opened.db)
        return failure(opened.message);
    const bool made = CreateShippedSchema(*opened.db);
    const FileFault fault = made ? FileFault::Other : FaultOf(opened.db->lastErrorCode());
    if (!made)
        LogEngineError("crear " + temp.string(), opened.db->lastError());
    opened.db.reset();
    if (!made) {
        fs::remove(temp, ec);
        fs::remove(tempJournal, ec);
        return failure("No se pudo crear el archivo de datos " + file.string() + FaultEnding(fault, file.string()));
    }
    const bool placed = ::link(temp.c_str(), file.c_str()) == 0;
    fs::remove(temp, ec);
    if (!placed && !fs::exists(file, ec))
        return failure("No se pudo crear el archivo de datos " + file.string() + ".");
    auto reopened = Database::open(file.string(), key, false, waitNotice);
    if (!reopened.db)
        return failure(reopened.message);
    DataFileResult r;
    r.db = std::move(reopened.db);
    r.created = placed;
    return r;
}

DataFileResult openAsItIs(const std::string& dataPath, const std::string& key,
                          const std::function<void()>& waitNotice) {
    const fs::path folder = dataPath.empty() ? fs::path(".") : fs::path(dataPath);
    const fs::path file = folder / kDataFileName;
    std::error_code ec;

    if (!fs::is_directory(folder, ec))
        return failure("No existe la carpeta de datos " + folder.string() + ".");
    RemoveStartLeftovers(folder);
    const bool restoreLeftBehind = RemoveRestoreLeftovers(folder);
    const std::vector<std::string> secondNames = TakeBackSecondNames(file.string());

    if (!fs::exists(file, ec)) {
        // A new file would leave the data a restore set aside unseen.
        if (const std::string kept = LastKeptFile(file.string()); !kept.empty())
            return failure("No se encuentra el archivo de datos " + file.string() +
                           ", y no se creó uno nuevo en su lugar." + KeptFileAdvice(file, kept, false) +
                           " Si en cambio quiere empezar con un archivo de datos nuevo, saque de la carpeta de datos "
                           "el archivo " + kept + " e inicie el aplicativo nuevamente.");
        if (!isWritableFolder(folder))
            return failure("No se puede crear el archivo de datos " + file.string() +
                           ": la carpeta no admite escritura.");
        return createDataFile(file, key, waitNotice);
    }

    // An empty file would be taken for a new database by the engine: it is not ours.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0)
        return refusal(file, "El archivo de datos " + file.string() + " está vacío o dañado.",
                       " Si está dañado, " + HandRestoreAdvice(file.string()));
    if (std::string refused = UnwritableRefusal(folder, file); !refused.empty())
        return failure(std::move(refused));

    auto opened = Database::open(file.string(), key, false, waitNotice);
    if (!opened.db) {
        if (opened.status == Database::OpenStatus::WrongKeyOrNotDatabase)
            return refusal(file, WrongKeyText(file), " Si la clave es la misma, " + HandRestoreAdvice(file.string()));
        return failure(opened.message);
    }
    const bool ours = opened.db->hasTable("SISTEMA") && opened.db->hasTable("MAESTRO");
    if (opened.db->readFailed())
        return refusal(file, "No se pudo leer la estructura del archivo de datos " + file.string() +
                                 FaultEnding(FaultOf(*opened.db, opened.db->readFailureCode()), file.string()));
    if (!ours)
        return refusal(file, "El archivo " + file.string() + " no es un archivo de datos de TARVI.");

    DataFileResult r;
    r.db = std::move(opened.db);
    if (restoreLeftBehind || !secondNames.empty())
        r.interrupted = InterruptedRestoreText(file, restoreLeftBehind, secondNames);
    return r;
}

// How long a start waits for a restore under way on another workstation (it holds the file
// only while it copies, and ends that program at once after).
constexpr auto kRestoreWait = std::chrono::seconds(60);

std::string RestoringRefusal(const fs::path& file) {
    return "Otra estación de trabajo está restaurando el archivo de datos " + file.string() +
           ". Inicie el aplicativo nuevamente en unos momentos.";
}

// The run's mark on the file: a restore under way is waited for, so the start opens the
// restored file, never one being copied into. A mark that cannot be taken at all (the file
// cannot be locked) leaves the run without it, and the person is told once.
std::unique_ptr<DataFileUse> TakeUse(const fs::path& file, const WaitNotice& waitNotice, bool& waitedOut) {
    waitedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + kRestoreWait;
    for (;;) {
        auto use = std::make_unique<DataFileUse>(file.string());
        while (!use->takeShared()) {
            if (!use->refusedByAnother()) {
                LogEngineError("marcar en uso", use->failure());
                return use;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                waitedOut = true;
                return nullptr;
            }
            if (waitNotice)
                waitNotice(FileWait::Restoring);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The restore waited for put its copy in the place of the file marked: the mark goes on
        // the file now under the name, the one the start opens.
        if (use->namesTheFile())
            return use;
        if (std::chrono::steady_clock::now() >= deadline) {
            waitedOut = true;
            return nullptr;
        }
    }
}

std::string UnmarkedText(const fs::path& file, const std::string& why) {
    return "No se pudo marcar el archivo de datos " + file.string() + " como abierto por este aplicativo (" + why +
           "). Mientras el aplicativo siga abierto, no restaure datos del sistema desde otra estación de trabajo: "
           "la restauración no vería que este aplicativo lo usa.";
}

}  // namespace

std::string WaitingText(FileWait wait) {
    if (wait == FileWait::Restoring)
        return "Otra estación de trabajo está restaurando el archivo de datos.\n"
               "El aplicativo espera a que termine para iniciar.";
    return "Otra estación de trabajo está grabando en el archivo de datos.\n"
           "El aplicativo espera a que termine para iniciar.";
}

DataFileResult OpenDataFile(const std::string& dataPath, const std::string& key, const Date& today,
                            const WaitNotice& waitNotice, std::chrono::milliseconds upgradeWait) {
    const fs::path folder = dataPath.empty() ? fs::path(".") : fs::path(dataPath);
    const fs::path file = folder / kDataFileName;
    std::function<void()> writing;
    if (waitNotice)
        writing = [waitNotice] { waitNotice(FileWait::Writing); };
    // Declared before the file's connection, so it is closed after it (DataFileUse.h).
    std::unique_ptr<DataFileUse> use;
    bool waitedOut = false;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        if (std::string refusal = UnwritableRefusal(folder, file); !refusal.empty())
            return failure(std::move(refusal));
        use = TakeUse(file, waitNotice, waitedOut);
        if (waitedOut)
            return failure(RestoringRefusal(file));
    }
    DataFileResult r = openAsItIs(dataPath, key, writing);
    if (!r.db)
        return r;
    if (!use) {
        // Made by this start: marked once it has its name.
        use = TakeUse(file, waitNotice, waitedOut);
        if (waitedOut)
            return failure(RestoringRefusal(file));
    }
    if (use->hold() != DataFileUse::Hold::Shared)
        r.unmarked = UnmarkedText(file, use->failure());
    r.db->holdUse(std::move(use));
    const int busyMs = r.db->busyTimeout();
    r.db->setBusyTimeout(static_cast<int>(upgradeWait.count()));
    const UpgradeOutcome upgraded = PINICIO(*r.db, today);
    r.db->setBusyTimeout(busyMs);
    r.db->setWaitNotice({});
    if (!upgraded.ok())
        return failure(UpgradeFailureText(r.db->path(), upgraded));
    if (!upgraded.damagedStep.empty())
        r.damaged = DamageFoundText(r.db->path(), upgraded);
    return r;
}

}  // namespace tarvi::db
