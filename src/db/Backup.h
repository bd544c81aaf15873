// Copies of the data file, made and taken back through the engine's online backup API: the
// copy is taken page by page under the file's own locks, so other connections keep seeing a
// whole file (the old one or the new one), never a file half replaced under them.
#pragma once

#include "db/Database.h"

#include <string>

namespace tarvi::db {

enum class BackupResult {
    Done,
    Locked,   // another connection kept the file busy beyond the wait; nothing changed
    Refused,  // the chosen copy is not a whole data file of this program, or is the target itself; nothing changed
    InUse,    // another running program has the target open (its mark, DataFileUse.h); nothing changed
    Failed,   // any other error; the target keeps what it held
};

struct [[nodiscard]] BackupOutcome {
    BackupResult result = BackupResult::Failed;
    std::string reason;  // Spanish, for a person, when not Done; never holds the key
    bool ok() const { return result == BackupResult::Done; }
};

// Saves the open data file into `destination`: the copy is made whole under a temporary name
// beside it and then renamed over it, so a failure leaves any earlier copy as it was.
// A source busy beyond `maxWaitMs` gives Locked.
BackupOutcome SaveBackup(Database& source, const std::string& destination, int maxWaitMs);

// The name of the copy "Salvar Datos del Sistema" makes in the chosen folder.
inline constexpr const char* kBackupFileName = "GX_DATABKP.MDB";

// Refused when the chosen copy is the data file `dataFile` itself, by whatever path: a file
// copied onto itself would only wait on its own locks.
BackupOutcome CheckNotTheDataFile(const std::string& copy, const std::string& dataFile);

// Whether `path` can be restored: it can be read (a copy on read-only media or of another user
// is only read), it opens with `key`, passes the integrity check, holds every table of the
// program and a version row. Refused with the reason otherwise (a copy that cannot be read:
// the system's reason).
BackupOutcome CheckBackup(const std::string& path, const std::string& key);

// Copies a checked backup into `target` (normally the program's open data file), through the
// backup API: the write takes the file's lock like any other write, so other connections see
// the old file until it ends and the restored one after it. A file held busy beyond
// `maxWaitMs` gives Locked and leaves it unchanged. The backup is checked first (Refused; so is
// a backup that is the target file itself, at once). The copy is made only under the exclusive
// mark of the target (DataFileUse.h): the target's own mark when it holds one, which goes back
// to shared afterwards, else a mark the target keeps from then on (it may not be let go of
// before the connection closes). While another running program has the file open it is not
// changed under that program's eyes, and the answer is InUse at once.
BackupOutcome RestoreBackup(Database& target, const std::string& backup, const std::string& key, int maxWaitMs);

}  // namespace tarvi::db
