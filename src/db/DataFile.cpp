// Opening or creating the data file, refusing anything that is not ours without touching it.
#include "db/DataFile.h"

#include "db/Schema.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

// A new file is made whole under a name of its own beside the data file and only then given
// the data file's name, so a start killed half-way leaves either no data file or a whole one.
// The link fails when another workstation has put its own new file in place meanwhile: that
// one is then opened like any other.
DataFileResult createDataFile(const fs::path& file, const std::string& key) {
    std::error_code ec;
    const fs::path temp = file.string() + "." + std::to_string(::getpid()) + ".nuevo";
    const fs::path tempJournal = temp.string() + "-journal";
    fs::remove(temp, ec);
    fs::remove(tempJournal, ec);
    auto opened = Database::open(temp.string(), key, true);
    if (!opened.db)
        return failure(opened.message);
    const bool made = CreateShippedSchema(*opened.db);
    const std::string why = made ? std::string() : opened.db->lastError();
    opened.db.reset();
    if (!made) {
        fs::remove(temp, ec);
        fs::remove(tempJournal, ec);
        return failure("No se pudo crear el archivo de datos " + file.string() + ": " + why);
    }
    const bool placed = ::link(temp.c_str(), file.c_str()) == 0;
    fs::remove(temp, ec);
    if (!placed && !fs::exists(file, ec))
        return failure("No se pudo crear el archivo de datos " + file.string() + ".");
    auto reopened = Database::open(file.string(), key, false);
    if (!reopened.db)
        return failure(reopened.message);
    DataFileResult r;
    r.db = std::move(reopened.db);
    r.created = placed;
    return r;
}

}  // namespace

DataFileResult OpenDataFile(const std::string& dataPath, const std::string& key) {
    const fs::path folder = dataPath.empty() ? fs::path(".") : fs::path(dataPath);
    const fs::path file = folder / kDataFileName;
    std::error_code ec;

    if (!fs::is_directory(folder, ec))
        return failure("No existe la carpeta de datos " + folder.string() + ".");

    if (!fs::exists(file, ec)) {
        if (!isWritableFolder(folder))
            return failure("No se puede crear el archivo de datos " + file.string() +
                           ": la carpeta no admite escritura.");
        return createDataFile(file, key);
    }

    // An empty file would be taken for a new database by the engine: it is not ours.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0)
        return failure("El archivo de datos " + file.string() + " está vacío o dañado.");

    // Every start writes (the upgrade, the day's rows): a file that cannot take them is refused
    // now, not at the first save with a message about another workstation.
    if (!isWritable(file, R_OK | W_OK))
        return failure("El archivo de datos " + file.string() + " es de solo lectura.");
    if (!isWritableFolder(folder))
        return failure("La carpeta de datos " + folder.string() + " no admite escritura: el archivo " +
                       file.string() + " no se puede modificar.");

    auto opened = Database::open(file.string(), key, false);
    if (!opened.db)
        return failure(opened.message);
    if (!opened.db->hasTable("SISTEMA") || !opened.db->hasTable("MAESTRO"))
        return failure("El archivo " + file.string() + " no es un archivo de datos de TARVI.");

    DataFileResult r;
    r.db = std::move(opened.db);
    return r;
}

}  // namespace tarvi::db
