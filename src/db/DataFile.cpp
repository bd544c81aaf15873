// Opening or creating the data file, refusing anything that is not ours without touching it.
#include "db/DataFile.h"

#include "db/Schema.h"

#include <filesystem>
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

bool isWritableFolder(const fs::path& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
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
        auto opened = Database::open(file.string(), key, true);
        if (!opened.db)
            return failure(opened.message);
        if (!CreateShippedSchema(*opened.db)) {
            std::string why = opened.db->lastError();
            opened.db.reset();
            fs::remove(file, ec);
            return failure("No se pudo crear el archivo de datos " + file.string() + ": " + why);
        }
        DataFileResult r;
        r.db = std::move(opened.db);
        r.created = true;
        return r;
    }

    // An empty file would be taken for a new database by the engine: it is not ours.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0)
        return failure("El archivo de datos " + file.string() + " está vacío o dañado.");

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
