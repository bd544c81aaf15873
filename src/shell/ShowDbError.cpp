/*
 * Turns a database error into what a person sees. DbErrorReactionFor works out the reaction,
 * ShowDbErrorReaction logs the engine's words and shows the reaction's box, and ShowDbError passes
 * on the end-program flag and returns the reaction's number.
 */
#include "shell/ShowDbError.h"

#include "db/BusyRefusal.h"
#include "db/Database.h"

namespace tarvi::shell {

void ShowDbErrorReaction(Dialogs& dialogs, const db::DbErrorReaction& reaction) {
    if (!reaction.engineWords.empty())
        db::LogEngineError("Error No. " + std::to_string(reaction.returned), reaction.engineWords);
    switch (reaction.box) {
    case db::ErrorBox::None:
        return;
    case db::ErrorBox::Message:
        // The held file is refused in the same box wherever it is met.
        if (reaction.returned == db::kErrLocked)
            db::SayDataFileBusy(dialogs);
        else
            dialogs.message(reaction.text, BoxIcon::None, kAppTitle);
        return;
    case db::ErrorBox::Question:
        (void)dialogs.ask(reaction.text, false, BoxIcon::None, kAppTitle);
        return;
    }
}

int ShowDbError(Dialogs& dialogs, int number, const std::string& description, bool* endProgram) {
    const db::DbErrorReaction reaction = db::DbErrorReactionFor(number, description);
    ShowDbErrorReaction(dialogs, reaction);
    // endProgram is optional: a null pointer only drops the flag, and the number is returned
    // either way.
    if (reaction.endProgram && endProgram)
        *endProgram = true;
    return reaction.returned;
}

}  // namespace tarvi::shell
