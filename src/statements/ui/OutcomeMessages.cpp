#include "statements/ui/OutcomeMessages.h"

#include "db/BusyRefusal.h"
#include "db/Database.h"

namespace tarvi::statements {

bool TellWriteFailure(Dialogs& dialogs, db::RecordOutcome outcome, const std::string& consequence) {
    switch (outcome) {
    case db::RecordOutcome::Locked:
        // Nothing is wrong with the data: the same step goes through once the other station is done.
        db::SayDataFileBusy(dialogs);
        return false;
    case db::RecordOutcome::Failed:
        dialogs.message("Error del archivo de datos. " + consequence, BoxIcon::Warning);
        return false;
    case db::RecordOutcome::Presented:
        dialogs.message(db::kMsgStatementPresented, BoxIcon::Information);
        return false;
    default:
        return true;
    }
}

}  // namespace tarvi::statements
