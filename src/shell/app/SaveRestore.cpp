/*
 * Backs up the open database into a file and restores a backup over the data file, with PSALVABASE
 * asking the user through dialogs. Each write goes to a temporary file beside the target and is
 * renamed over it only once complete, so a failure leaves the target as it was. A restore checks
 * the backup's integrity before running the closeDatabase hook, replaces the file, then runs
 * endProgram. The hooks are one static object shared by the program.
 */
#include "shell/app/SaveRestore.h"

#include "common/Format.h"
#include "db/DataFile.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <system_error>

namespace tarvi {

namespace fs = std::filesystem;

namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

// A temporary name beside the target, so the final rename stays on one file system.
std::string BesideTarget(const std::string& target) { return target + ".tmp"; }

// Says which file the backup replaced, and when that is not the data file in use, that the
// data in use did not change.
std::string RestoredMessage(const std::string& target, const std::string& inUse) {
    std::error_code ec;
    // When equivalent cannot decide (a missing file sets ec and returns false), the weakly
    // canonical paths are compared instead.
    const bool same = fs::equivalent(target, inUse, ec) || fs::weakly_canonical(target, ec) == fs::weakly_canonical(inUse, ec);
    std::string text = "Datos Restaurados en " + target + ".";
    if (!same)
        text += "\nEl archivo de datos en uso (" + inUse + ") no cambió.";
    return text + " El aplicativo se cerrará. Vuelva a ingresar!";
}

}  // namespace

// Function-local static: every call returns the same object.
SaveRestoreHooks& SaveRestoreHooksForProgram() {
    static SaveRestoreHooks hooks;
    return hooks;
}

bool BackupDatabase(db::Database& source, const std::string& destination, std::string& error) {
    const std::string temp = BesideTarget(destination);
    std::error_code ec;
    // Clears a temporary file left by an earlier failed attempt; a missing file is not an error.
    fs::remove(temp, ec);
    {
        // The block ends opened's lifetime before the rename below.
        auto opened = db::Database::open(temp, db::DatabasePassword(), true);
        if (!opened.db) {
            error = opened.message;
            return false;
        }
        sqlite3_backup* backup = sqlite3_backup_init(opened.db->handle(), "main", source.handle(), "main");
        if (!backup) {
            error = sqlite3_errmsg(opened.db->handle());
            opened.db.reset();
            fs::remove(temp, ec);
            return false;
        }
        int rc = SQLITE_OK;
        do {
            // Copies 256 pages per step: a 1000-page database returns OK three times, then DONE on
            // the fourth step. BUSY or LOCKED waits 50 ms and retries with no limit.
            rc = sqlite3_backup_step(backup, 256);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        // Finish runs before rc is checked, so the backup object is released on failure too.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            error = sqlite3_errstr(rc);
            // Reset comes before remove, so the temporary file is closed when deleted.
            opened.db.reset();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, destination, ec);
    if (ec) {
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool VerifyBackup(const std::string& path, std::string& error) {
    // Opens with the program's password, so only backups readable with that key pass.
    auto opened = db::Database::open(path, db::DatabasePassword(), false);
    if (!opened.db) {
        error = opened.message;
        return false;
    }
    std::vector<std::vector<db::Value>> rows;
    if (!opened.db->query("PRAGMA integrity_check", {}, rows)) {
        error = opened.db->lastError();
        return false;
    }
    // A sound database gives a single row whose first column is the text "ok"; anything else
    // counts as damage.
    if (rows.empty() || rows[0].empty() || !std::holds_alternative<std::string>(rows[0][0]) ||
        std::get<std::string>(rows[0][0]) != "ok") {
        error = "la copia está dañada";
        return false;
    }
    return true;
}

bool ReplaceDataFile(const std::string& backup, const std::string& dataFile, std::string& error) {
    const std::string temp = BesideTarget(dataFile);
    std::error_code ec;
    fs::remove(temp, ec);
    // The data file is only touched by the rename, and only after a complete copy.
    fs::copy_file(backup, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(temp, dataFile, ec);
    if (ec) {
        error = ec.message();
        // A separate code keeps ec's message for the error text.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    // A journal left by the replaced file must not be replayed onto the restored one.
    fs::remove(dataFile + "-journal", ec);
    return true;
}

void PSALVABASE(Context& ctx, int mode, const SaveRestoreHooks& hooks) {
    Dialogs& dialogs = ctx.dialogs;
    std::string folder;
    // Mode 1 saves; any other value restores.
    if (mode == 1) {
        if (!dialogs.chooseFolder("Seleccione una Carpeta para SALVAR DATOS DEL SISTEMA", kSaveInitialFolder, folder)) {
            dialogs.message("Cancelado");
            return;
        }
        std::string error;
        if (BackupDatabase(ctx.db, InFolder(Trim(folder), kBackupFileName), error))
            dialogs.message("Datos Salvados");
        else
            dialogs.message("No se pudieron salvar los datos: " + error, BoxIcon::Warning);
        return;
    }

    dialogs.message("Para Restaurar la Base de Datos el aplicativo después se cerrará!");
    std::string file;
    if (!dialogs.chooseFile("RESTAURACION DE DATOS DEL SISTEMA", kSaveInitialFolder, "MDB", file)) {
        dialogs.message("Cancela");
        return;
    }
    file = Trim(file);
    // The system's folder is where the data file in use lives.
    const std::string dataFolder = fs::path(ctx.db.path()).parent_path().string();
    if (!dialogs.chooseFolder("Seleccione Carpeta del Sistema", dataFolder, folder)) {
        dialogs.message("Cancelado");
        return;
    }
    std::string error;
    // Verified before the database is closed, so a bad backup leaves the program running.
    if (!VerifyBackup(file, error)) {
        dialogs.message("No se pudieron restaurar los datos: " + error, BoxIcon::Warning);
        return;
    }
    if (hooks.closeDatabase)
        hooks.closeDatabase();
    // The chosen folder may differ from the data in use; RestoredMessage then says the data in use
    // did not change.
    const std::string target = InFolder(Trim(folder), db::kDataFileName);
    if (ReplaceDataFile(file, target, error))
        dialogs.message(RestoredMessage(target, ctx.db.path()));
    else
        dialogs.message("No se pudieron restaurar los datos: " + error + ". El aplicativo se cerrará.",
                        BoxIcon::Warning);
    // Runs after success and after failure; both messages say the program closes.
    if (hooks.endProgram)
        hooks.endProgram();
}

}  // namespace tarvi
