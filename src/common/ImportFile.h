// What every import of a text file shares: the question for the file, which opens in the
// system's folder, reading the chosen file whole, and the messages when no file was chosen or
// it could not be read.
#pragma once

#include "common/DelimitedReader.h"
#include "common/Dialogs.h"
#include "common/SystemFolder.h"

#include <optional>
#include <string>

namespace tarvi {

inline constexpr const char* kImportExtension = "TXT";
inline constexpr const char* kMsgImportCancelled = "Cancela";
inline constexpr const char* kMsgOpenError = "Error de Apertura";
inline constexpr const char* kMsgImportError = "Error de Importación";

// Asks for a "*.TXT" file in the system's folder. A cancel shows "Cancela" and returns nothing.
std::optional<std::string> ChooseImportFile(Dialogs& dialogs, const std::string& title,
                                            const std::string& dataFile);

// Reads the chosen file (blanks around the path dropped) whole. A file that does not open
// shows "Error de Apertura", one that breaks off before its end (or otherwise fails to open)
// "Error de Importación", and nothing comes back: importing the lines before a failed read
// would pass off part of a table as the whole.
std::optional<DelimitedFile> ReadImportFile(Dialogs& dialogs, const std::string& path, char separator);

}  // namespace tarvi
