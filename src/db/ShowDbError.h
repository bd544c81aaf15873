// The standard reaction to an error of a transaction form's write or a picture load.
#pragma once

#include "common/Dialogs.h"

#include <string>

namespace tarvi::db {

inline constexpr int kErrPictureMissing = -11;

// Shows the message for `number` (nothing for 0) and returns the number; a missing or
// unreadable picture (31024 and the like) is silent and gives -11. `description` is the
// error's own text, used for the numbers 1001-1200 and in "Error No. " messages.
// For 1060 the description is shown and `endProgram` is set.
int ShowDbError(Dialogs& dialogs, int number, const std::string& description = {},
                bool* endProgram = nullptr);

}  // namespace tarvi::db
