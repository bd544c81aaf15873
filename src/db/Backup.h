// Copies of the data file, made through the engine's online backup API. A save reads the file
// page by page under its own locks, so other connections go on with it meanwhile. A restore
// makes the whole copy beside the data file and puts it in place by a rename, so the data
// file's name holds the old file or the whole restored one at every moment, whatever stops it.
#pragma once

#include "db/Database.h"

#include <cstdint>
#include <functional>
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
    // A restore over a damaged data file: where its bytes were kept (SetAside.h), and how many
    // of them the disk would not give to that copy (zeros in the kept file).
    std::string kept;
    std::uintmax_t keptUnreadable = 0;
    bool ok() const { return result == BackupResult::Done; }
};

// Saves the open data file into `destination`: the copy is made whole under a temporary name
// beside it, written through to the disk and then renamed over it, so a failure leaves any
// earlier copy as it was. A source busy beyond `maxWaitMs` gives Locked; a data file with a
// page that cannot be read is said as damaged, with the way to put a backup back.
BackupOutcome SaveBackup(Database& source, const std::string& destination, int maxWaitMs);

// The name of the copy "Salvar Datos del Sistema" makes in the chosen folder.
inline constexpr const char* kBackupFileName = "GX_DATABKP.MDB";

// Refused when the chosen copy is the data file `dataFile` itself, by whatever path: a file
// copied onto itself would only wait on its own locks.
BackupOutcome CheckNotTheDataFile(const std::string& copy, const std::string& dataFile);

// Called between the steps of a restore's long copies and checks, never inside a statement of
// the program's connection: the program says there that the restore is under way and lets its
// windows paint.
using Working = std::function<void()>;

// Whether `path` can be restored: it can be read (a copy on read-only media or of another user
// is only read), it opens with `key`, passes the integrity check, holds every table of the
// program and a version row. Refused with the reason otherwise (a copy that cannot be read:
// the system's reason), which ends saying that nothing changed.
BackupOutcome CheckBackup(const std::string& path, const std::string& key, const Working& working = {});

// The restored copy under way beside the data file: "GX_DATA.MDB.<process>.restaurando" (with
// its journal). One left by a run killed meanwhile is removed by the next start, which says so.
inline constexpr const char* kRestoreCopySuffix = ".restaurando";

// Puts a checked backup in the place of `target` (normally the program's open data file). The
// backup is checked first (Refused; so is a backup that is the target file itself, at once).
// The copy is written through the backup API into a new file beside the target, written
// through to the disk, given the target's permissions and renamed over the target's name; a
// damaged target, or one the disk cannot give whole, is first kept under a name of its own
// (SetAside.h, `kept`). Any failure
// before the rename removes what it made and leaves the target as it was. The connection
// `target` goes on with the old file and must be closed without writing (the program ends
// after a restore); a restore asked of it again is Failed at once.
// The copy is made only under the exclusive mark of the target (DataFileUse.h): the target's
// own mark when it holds one, which goes back to shared afterwards, else a mark the target
// keeps from then on (it may not be let go of before the connection closes). While another
// running program has the file open it is not changed under that program's eyes, and the
// answer is InUse at once. The engine's own exclusive lock of the target is held from the
// start to the rename, so that no connection is writing into it (with a journal beside it)
// when it is replaced: a file held beyond `maxWaitMs` gives Locked.
// `working` is run through the target's connection (Database::runAsNotice).
BackupOutcome RestoreBackup(Database& target, const std::string& backup, const std::string& key, int maxWaitMs,
                            const Working& working = {});

}  // namespace tarvi::db
