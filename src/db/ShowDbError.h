// The standard reaction to an error of a transaction form's write or a picture load.
#pragma once

#include "common/Dialogs.h"

#include <string>

namespace tarvi::db {

inline constexpr int kErrPictureMissing = -11;

// Errors of a picture load: file not found, path not found, invalid picture, unreadable file.
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrPathNotFound = 76;
inline constexpr int kErrInvalidPicture = 481;
inline constexpr int kErrPictureLoad = 31024;
// The engine's "Transaction Log Is Full" error.
inline constexpr int kErrTransactionLogFull = 2004;
// The numbers the forms raise themselves; 1060 ends the program.
inline constexpr int kErrFormFirst = 1001;
inline constexpr int kErrFormLast = 1200;
inline constexpr int kErrFormEndProgram = 1060;
inline constexpr int kErrRecordNotFound = 1051;

// Shows the message for `number` (nothing for 0) and returns the number; a missing or
// unreadable picture is silent and gives -11. `description` is the error's own text, used for
// the numbers 1001-1200 and in the "Error No. " message. For 1060 the description is shown
// and `endProgram` is set. Every box is captioned with the application title, without icon.
int ShowDbError(Dialogs& dialogs, int number, const std::string& description = {},
                bool* endProgram = nullptr);

}  // namespace tarvi::db
