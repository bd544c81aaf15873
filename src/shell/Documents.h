// The documents that live in the program's folder: the help file "APPHLP.CHM" and the user
// manual "MANUAL.pdf", opened by absolute path with the desktop's viewer (Dialogs::openDocument).
// A missing file or a viewer that fails gives a message.
#pragma once

#include "common/Dialogs.h"

#include <string>

namespace tarvi::shell {

inline constexpr const char* kHelpFile = "APPHLP.CHM";
inline constexpr const char* kManualFile = "MANUAL.pdf";

// The program's folder, with a trailing separator.
std::string ProgramFolder();
// false when the file is missing or could not be opened (the message has been shown).
bool OpenProgramDocument(Dialogs& dialogs, const std::string& fileName);

}  // namespace tarvi::shell
