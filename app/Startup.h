// GX_DISP_MOD: the program's start-up and the entries kept for the whole run.
#pragma once

#include "common/Dialogs.h"
#include "db/DataFile.h"

#include <string>

namespace tarvi {

// Main: reads the INI folders, the user name, opens the data file (a failure is a clear
// message and an orderly end, exit code 1), shows the frame maximised and enters UTARVI.
// Then runs the event loop; returns the program's exit code.
int RunProgram(int argc, char** argv);

// Says how the open of the data file went: its refusal (false: the program ends), or what the
// run goes on with (a restore found stopped half-way, a file it could not mark in use, a file
// found damaged).
bool TellHowTheDataFileOpened(Dialogs& dialogs, const db::DataFileResult& opened);

// Opens the main object UTARVI on `db`. With `damageSaid` (the start has just said the file is
// damaged) a read the damage stops while it opens is not said a second time.
void StartMainObject(db::Database& db, bool damageSaid);

// The process-wide values read at start.
struct ProgramPaths {
    std::string dataPath, menuPath, graphPath, chartPath, auxPath;  // each ends in a separator
    std::string userName;                                           // LOGNAME, or "GUEST"
};
const ProgramPaths& Paths();

// The user name from LOGNAME: trimmed, "GUEST" when blank or absent.
std::string UserNameFromEnvironment();

// Adds delta to the count of open objects; at zero the program shuts down.
void GXObjCount(int delta);
// Runs the object of that name without arguments (" Error Calling " + name when unknown).
void GXCallObject(const std::string& name);
// 0 closes the frame; 50 or more asks for the help file; other codes nothing.
void GXExitOrHelp(int code);

}  // namespace tarvi
