#include "app/SaveRestore.h"

#include "common/Format.h"
#include "common/SystemFolder.h"
#include "db/Backup.h"
#include "db/BusyRefusal.h"
#include "db/DataFile.h"
#include "shell/FileWait.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace tarvi {

namespace fs = std::filesystem;

namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// Restores into the open data file, or into the data file of another folder (opened, or made,
// for the copy alone).
// `working` runs between the steps of its copies and checks.
db::BackupOutcome RestoreIntoFolderFile(Context& ctx, const std::string& backup, const std::string& dataFile,
                                        const db::Working& working) {
    const std::string key = db::DatabasePassword();
    if (SameFile(dataFile, ctx.db.path()))
        return db::RestoreBackup(ctx.db, backup, key, ctx.db.busyTimeout(), working);
    if (db::BackupOutcome checked = db::CheckBackup(backup, key, [&] { ctx.db.runAsNotice(working); }); !checked.ok())
        return checked;
    std::error_code ec;
    const bool made = !fs::exists(dataFile, ec);
    auto opened = db::Database::open(dataFile, key, made);
    if (!opened.db)
        return db::BackupOutcome{db::BackupResult::Failed, opened.message, {}};
    db::BackupOutcome restored = db::RestoreBackup(
        *opened.db, backup, key, opened.db->busyTimeout(), [&] { ctx.db.runAsNotice(working); });
    opened.db.reset();
    // The empty file made for the copy goes with a copy that was not made.
    if (made && !restored.ok() && fs::file_size(dataFile, ec) == 0 && !ec)
        fs::remove(dataFile, ec);
    return restored;
}

}  // namespace

std::string RestoredMessage(const std::string& target, const std::string& inUse, const db::BackupOutcome& restored) {
    std::string text = "Datos Restaurados en " + target + ".";
    if (!restored.kept.empty())
        text += "\nEl archivo de datos dañado quedó guardado en " + restored.kept + ".";
    if (restored.keptUnreadable > 0)
        text += " El disco no pudo leer " + std::to_string((restored.keptUnreadable + 1023) / 1024) +
                " KB de él: en el archivo guardado quedaron en blanco, y lo demás se guardó como estaba.";
    if (!SameFile(target, inUse))
        text += "\nEl archivo de datos en uso (" + inUse + ") no cambió.";
    return text + " El aplicativo se cerrará. Vuelva a ingresar!";
}

SaveRestoreHooks& SaveRestoreHooksForProgram() {
    static SaveRestoreHooks hooks;
    return hooks;
}

void PSALVABASE(Context& ctx, int mode, const SaveRestoreHooks& hooks) {
    Dialogs& dialogs = ctx.dialogs;
    std::string folder;
    if (mode == 1) {
        if (!dialogs.chooseFolder("Seleccione una Carpeta para SALVAR DATOS DEL SISTEMA", SystemFolder(ctx.db.path()), folder)) {
            dialogs.message("Cancelado");
            return;
        }
        // A busy file is waited on like every other wait, then reported.
        const db::BackupOutcome saved = db::SaveBackup(ctx.db, InFolder(Trim(folder), kBackupFileName),
                                                       ctx.db.busyTimeout());
        if (saved.ok())
            dialogs.message("Datos Salvados");
        else if (saved.result == db::BackupResult::Locked)
            db::SayDataFileBusy(dialogs);
        else
            dialogs.message("No se pudieron salvar los datos: " + saved.reason, BoxIcon::Warning);
        return;
    }

    dialogs.message("Para Restaurar la Base de Datos el aplicativo después se cerrará!");
    std::string file;
    if (!dialogs.chooseFile("RESTAURACION DE DATOS DEL SISTEMA", SystemFolder(ctx.db.path()), "MDB", file)) {
        dialogs.message("Cancela");
        return;
    }
    file = Trim(file);
    // The file in use is listed among the copies; it is never one, and is refused before the
    // folder question.
    if (const db::BackupOutcome same = db::CheckNotTheDataFile(file, ctx.db.path()); !same.ok()) {
        dialogs.message("No se pudieron restaurar los datos: " + same.reason, BoxIcon::Warning);
        return;
    }
    if (!dialogs.chooseFolder("Seleccione Carpeta del Sistema", SystemFolder(ctx.db.path()), folder)) {
        dialogs.message("Cancelado");
        return;
    }
    // The copy is made beside the data file and renamed over it: a refused, busy or failed
    // restore leaves the data as they were and the program goes on.
    const std::string target = InFolder(Trim(folder), db::kDataFileName);
    db::BackupOutcome restored;
    {
        // A large file takes seconds: said on screen from the start, as a wait is, the windows
        // painting. Every restore copies the whole file, so none is short enough to say nothing.
        shell::WaitOnScreen onScreen(kMsgRestoring, std::chrono::milliseconds(0));
        restored = RestoreIntoFolderFile(ctx, file, target, [&onScreen] { onScreen.tick(); });
    }
    if (restored.result == db::BackupResult::Locked) {
        db::SayDataFileBusy(dialogs);
        return;
    }
    if (!restored.ok()) {
        dialogs.message("No se pudieron restaurar los datos: " + restored.reason, BoxIcon::Warning);
        return;
    }
    dialogs.message(RestoredMessage(target, ctx.db.path(), restored));
    if (hooks.closeDatabase)
        hooks.closeDatabase();
    if (hooks.endProgram)
        hooks.endProgram();
}

}  // namespace tarvi
