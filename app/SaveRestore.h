// PSALVABASE: saving the data file to a backup and restoring it.
// The copies are the data layer's (db/Backup.h); this procedure asks and reports. Save copies
// the open file into the chosen folder as "GX_DATABKP.MDB". Restore refuses a backup that is
// not a whole data file of the program, puts a copy of it in the place of "GX_DATA.MDB" of the
// chosen folder (a damaged one kept beside it, and said where) and asks the program to end. The data file in use
// chosen as the copy is refused at once (db::CheckNotTheDataFile), and so is a restore while
// another running program has the target file open (db/DataFileUse.h).
#pragma once

#include "db/Backup.h"
#include "db/Context.h"

#include <functional>
#include <memory>

namespace tarvi {

using db::kBackupFileName;

// What the program shows while a restore copies (a large data file takes seconds).
inline constexpr const char* kMsgRestoring =
    "Restaurando los datos del sistema.\n"
    "Espere a que termine: después el aplicativo se cerrará.";

struct SaveRestoreHooks {
    // Closes the program's connection after a completed restore.
    std::function<void()> closeDatabase;
    // Ends the program at once after a completed restore.
    std::function<void()> endProgram;
};

// What a completed restore says: which file the backup replaced, where a damaged one it replaced
// was kept (and how much of it the disk could not give), and when that is not the data file in
// use `inUse`, that the data in use did not change.
std::string RestoredMessage(const std::string& target, const std::string& inUse, const db::BackupOutcome& restored);

// The program's hooks (set at start; tests set their own).
SaveRestoreHooks& SaveRestoreHooksForProgram();

// mode 1 save; any other value restore. Messages through ctx.dialogs.
void PSALVABASE(Context& ctx, int mode, const SaveRestoreHooks& hooks);

}  // namespace tarvi
