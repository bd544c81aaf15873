// What the standard reaction to an engine or form error shows and returns, without showing it:
// the forms speak it through shell::ShowDbError, procedures through their own Dialogs.
#pragma once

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

enum class ErrorBox { None, Message, Question };

struct DbErrorReaction {
    int returned = 0;
    ErrorBox box = ErrorBox::None;
    std::string text;  // the box's text; empty when nothing is shown
    bool endProgram = false;
    std::string engineWords;  // the data file's own words, kept out of the box: for the log
};

// The reaction to `number` (nothing for 0); a missing or unreadable picture is silent and gives
// -11. `description` is the error's own text, used for the numbers 1001-1200 and in the
// "Error No. " message. For 1060 the description is shown and the program ends. Questions are
// asked only to be acknowledged: their answer changes nothing. The data file's own errors (a
// held file, a failed write, a row gone) are said in Spanish with their number: their
// description is the engine's, and goes to engineWords.
[[nodiscard]] DbErrorReaction DbErrorReactionFor(int number, const std::string& description = {});

}  // namespace tarvi::db
