#include "statements/ui/OutcomeMessages.h"

namespace tarvi::statements {

bool TellWriteFailure(Dialogs& dialogs, db::RecordOutcome outcome, const std::string& consequence) {
    switch (outcome) {
    case db::RecordOutcome::Locked:
        dialogs.message("El archivo de datos está ocupado por otra estación. " + consequence, BoxIcon::Warning);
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
