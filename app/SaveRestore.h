// PSALVABASE: saving the data file to a backup and restoring it.
// Save copies the open file with the SQLite online backup API into the chosen folder as
// "GX_DATABKP.MDB". Restore checks the chosen backup (opens with the password, passes
// integrity_check), closes the connection, replaces "GX_DATA.MDB" in the chosen folder
// atomically (copy beside it, then rename) and asks the program to end.
#pragma once

#include "db/Context.h"

#include <functional>
#include <memory>

namespace tarvi {

inline constexpr const char* kBackupFileName = "GX_DATABKP.MDB";
inline constexpr const char* kSaveInitialFolder = "C:\\TARVI";

struct SaveRestoreHooks {
    // Closes the program's connection before the file is replaced (restore).
    std::function<void()> closeDatabase;
    // Ends the program at once after a completed restore.
    std::function<void()> endProgram;
};

// The program's hooks (set at start; tests set their own).
SaveRestoreHooks& SaveRestoreHooksForProgram();

// mode 1 save; any other value restore. Messages through ctx.dialogs.
void PSALVABASE(Context& ctx, int mode, const SaveRestoreHooks& hooks);

// The copies themselves (false and a reason on failure).
bool BackupDatabase(db::Database& db, const std::string& destination, std::string& error);
bool VerifyBackup(const std::string& path, std::string& error);
bool ReplaceDataFile(const std::string& backup, const std::string& dataFile, std::string& error);

}  // namespace tarvi
