// Opening the program's data file "GX_DATA.MDB" in the DataPath folder.
#pragma once

#include "common/Date.h"
#include "db/Database.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace tarvi::db {

inline constexpr const char* kDataFileName = "GX_DATA.MDB";

struct DataFileResult {
    std::unique_ptr<Database> db;  // null when the file could not be opened
    bool created = false;          // a new file was made (with the shipped shape)
    std::string message;           // Spanish text for a person when db is null; names the file
    // Spanish text for a person when the file opened but this run could not mark it in use
    // (DataFileUse.h): said once, as the run goes on without the mark.
    std::string unmarked;
    // Spanish text for a person when the file opened but the start found part of it damaged:
    // said once, so that a backup is put back before more is written.
    std::string damaged;
    // Spanish text for a person when the start found what a restore stopped half-way left
    // beside the file (and removed it): the file is as it was before that restore.
    std::string interrupted;
};

// What a start waits for: another workstation's write, or its restore of the file.
enum class FileWait { Writing, Restoring };
// What the start says on screen while it waits (the words its refusal uses when the wait ends).
std::string WaitingText(FileWait wait);
using WaitNotice = std::function<void(FileWait)>;

// Opens DataPath + "GX_DATA.MDB" with the password setting as the key and brings it to the
// current schema (PINICIO, its version row dated `today`), so every holder of an open file sees
// the same shape. A missing file is created encrypted, with the tables the file ships with
// (upgraded like any older file), complete under another name before it takes the data file's
// name. A folder that is missing or not writable, a file that is read-only, empty, damaged
// where the start needs it (its description, the schema), plain SQLite or encrypted with
// another key: db is null and message says why (a damaged file: how to put a backup back by
// hand, or, when a restore set a damaged data file aside beside it, how to go on with that
// one); nothing is touched. A missing file beside such a kept one is not created either.
// Damaged rows the start only brings up to date do not stop it (`damaged` says so), nor does
// what a restore stopped half-way left beside the file (`interrupted`). `waitNotice` is called
// between the tries while the start waits for a file another workstation holds (the program
// says on screen that it is waiting, and for what); it is no longer called once this returns.
// The open file holds the run's mark (DataFileUse.h, Database::use()), taken before the file
// is opened when it exists: a restore under way elsewhere is waited for, at most a minute.
// The upgrade of an older file waits for a file another workstation holds, all its steps
// together at most `upgradeWait`; an upgrade that still cannot complete refuses the file (db is
// null, message names the step and why).
inline constexpr std::chrono::milliseconds kUpgradeWait{60000};
DataFileResult OpenDataFile(const std::string& dataPath, const std::string& key = DatabasePassword(),
                            const Date& today = Date::today(), const WaitNotice& waitNotice = {},
                            std::chrono::milliseconds upgradeWait = kUpgradeWait);

}  // namespace tarvi::db
