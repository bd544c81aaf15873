/*
 * Turns the engine's result codes into a FileFault, and a fault into the Spanish words a person
 * reads. FaultOf reduces an extended code to its primary byte and groups it. The overload that
 * takes the database also counts a general error as damage when QuickCheckFindsDamage finds damage
 * with the engine's own quick check. FaultEnding and ReadFailureNotice pick one text per fault.
 * For damage, the first points to a restore by hand (HandRestoreAdvice) and the second to the
 * menu's restore (kRestoreFromMenu).
 */
#include "db/FileFault.h"

#include "db/Backup.h"
#include "db/DataFile.h"
#include "db/Database.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>

namespace tarvi::db {

FileFault FaultOf(int engineCode) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ (266) & 0xff gives
    // 10, SQLITE_IOERR, so it maps to InputOutput. Any code not listed, 0 included, falls to
    // Other.
    switch (engineCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return FileFault::Held;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return FileFault::Damaged;
    case SQLITE_FULL: return FileFault::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return FileFault::NotWritable;
    case SQLITE_IOERR: return FileFault::InputOutput;
    default: return FileFault::Other;
    }
}

FileFault FaultOf(Database& db, int engineCode) {
    // Only a general error pays for the quick check; every other code is grouped as it stands.
    if ((engineCode & 0xff) == SQLITE_ERROR && QuickCheckFindsDamage(db))
        return FileFault::Damaged;
    return FaultOf(engineCode);
}

bool QuickCheckFindsDamage(Database& db) {
    std::vector<std::vector<Value>> rows;
    // quick_check(1) reports at most one problem, and a file that passes answers a single row
    // holding "ok".
    if (!db.query("PRAGMA quick_check(1)", {}, rows)) {
        const int primary = db.lastErrorCode() & 0xff;
        // When the check itself cannot run, a general error or a corrupt or not-a-database code
        // counts as damage. A busy or locked code does not, since it maps to Held.
        return primary == SQLITE_ERROR || FaultOf(primary) == FileFault::Damaged;
    }
    // Anything but exactly one row whose first value is the text "ok" counts as damage: no row, a
    // value that is not text, or a problem description.
    const std::string* said = rows.size() == 1 && !rows[0].empty() ? std::get_if<std::string>(&rows[0][0]) : nullptr;
    return !said || *said != "ok";
}

std::string HandRestoreAdvice(const std::string& dataFile) {
    // For a bare file name parent_path is empty, so the folder named in the text is empty too.
    const std::string folder = std::filesystem::path(dataFile).parent_path().string();
    return "ponga en su lugar la última copia de seguridad: cierre el aplicativo en todas las estaciones de "
           "trabajo, cambie el nombre del archivo dañado " + dataFile + " y copie en la carpeta de datos " + folder +
           " la copia " + kBackupFileName + " hecha con \"Salvar Datos del Sistema\", con el nombre " + kDataFileName +
           ". Luego inicie el aplicativo nuevamente.";
}

// Each text starts with a space and "porque", to go on from the caller's sentence.
std::string FaultEnding(FileFault fault, const std::string& dataFile) {
    const std::string folder = std::filesystem::path(dataFile).parent_path().string();
    switch (fault) {
    case FileFault::Held:
        return " porque otra estación de trabajo lo tiene reservado. Espere a que termine lo que está grabando e "
               "inicie el aplicativo nuevamente.";
    case FileFault::Damaged:
        return " porque el archivo de datos está dañado. Para seguir, " + HandRestoreAdvice(dataFile);
    case FileFault::DiskFull:
        return " porque no queda lugar en el disco de la carpeta de datos " + folder +
               ". Libere lugar en ese disco e inicie el aplicativo nuevamente.";
    case FileFault::NotWritable:
        return " porque no se puede escribir en el archivo o en la carpeta de datos " + folder +
               ". Verifique que se pueda leer y escribir en ellos e inicie el aplicativo nuevamente.";
    case FileFault::InputOutput:
        return " porque el sistema no pudo leer o escribir el archivo (error de entrada/salida). Verifique que la "
               "carpeta de datos " + folder + " esté disponible e inicie el aplicativo nuevamente.";
    case FileFault::Other:
        // Other and any value outside the enum both reach the generic ending after the switch.
        break;
    }
    return " porque el motor de datos rechazó la operación. Puede ser algo pasajero: inicie el aplicativo "
           "nuevamente; si vuelve a ocurrir, comuníquelo al soporte del aplicativo.";
}

std::string ReadFailureNotice(int engineCode) {
    // This uses the code-only FaultOf, so no quick check runs: a general error reads as Other and
    // gets the default text.
    switch (FaultOf(engineCode)) {
    case FileFault::Held:
        return "El archivo de datos está reservado por otra estación de trabajo: la lectura no se pudo completar y "
               "los datos mostrados pueden estar incompletos. Intente nuevamente.";
    case FileFault::Damaged:
        // Trying again reads the same damaged page: only the backup brings the rows back.
        return std::string("El archivo de datos está dañado: una parte de sus datos no se puede leer y los datos "
                           "mostrados pueden estar incompletos. ") +
               kRestoreFromMenu;
    default:
        return "No se pudo leer el archivo de datos: los datos mostrados pueden estar incompletos. Intente "
               "nuevamente; si vuelve a ocurrir, verifique el acceso a la carpeta de datos.";
    }
}

}  // namespace tarvi::db
