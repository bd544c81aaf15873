// The standard reaction to an error of a transaction form's write or a picture load, shown.
#pragma once

#include "common/Dialogs.h"
#include "db/DbErrorReaction.h"

#include <string>

namespace tarvi::shell {

// Shows db::DbErrorReactionFor(number, description) and returns its number; sets `endProgram`
// when the reaction ends the program. Every box is captioned with the application title,
// without icon, but the held file's, which is db::SayDataFileBusy's.
int ShowDbError(Dialogs& dialogs, int number, const std::string& description = {}, bool* endProgram = nullptr);

// Shows a reaction already worked out.
void ShowDbErrorReaction(Dialogs& dialogs, const db::DbErrorReaction& reaction);

}  // namespace tarvi::shell
