// Why the engine could not go on with the data file, in terms a person can act on. The engine's
// result code says it; its English words only go to the log.
#pragma once

#include <string>

namespace tarvi::db {

class Database;

enum class FileFault {
    Held,         // another workstation held the file past the wait
    Damaged,      // pages of the file no longer read as they were written
    DiskFull,     // no room left on the disk of the data folder
    NotWritable,  // the file or its folder cannot be written (read-only, no permission, no journal)
    InputOutput,  // the system could not read or write the file (a fault of the disk or the network)
    Other,        // the engine refused the statement itself
};

// The fault of an engine result code (primary or extended).
FileFault FaultOf(int engineCode);

// The same, for a failure on `db`: with one page damaged the engine may answer a general error
// rather than "corrupt" (a page that failed its check while a write was under way), so a
// general error is taken for damage when the file's own check finds it damaged.
FileFault FaultOf(Database& db, int engineCode);

// Whether the file's own quick check finds it damaged: it reports a fault, or it cannot run to
// its end for a page it cannot read (not for a file another workstation holds).
bool QuickCheckFindsDamage(Database& db);

// "porque …", and what the person does before starting the program again: the end of a message
// about the data file `dataFile` that could not be opened or brought up to date.
std::string FaultEnding(FileFault fault, const std::string& dataFile);

// How a backup is put back by hand when the program cannot open `dataFile`: a clause that
// follows "Para seguir, " or "Si está dañado, ".
std::string HandRestoreAdvice(const std::string& dataFile);

// What a person does about a damaged file the program runs on.
inline constexpr const char* kRestoreFromMenu =
    "Ponga en su lugar la última copia de seguridad con \"Restaurar Datos del Sistema\" del menú "
    "\"Mantenimiento\".";

// What the program says, once, of a read the file refused during its work (engine result code
// `engineCode`): the data shown may be incomplete, and what the person does about it.
std::string ReadFailureNotice(int engineCode);

}  // namespace tarvi::db
