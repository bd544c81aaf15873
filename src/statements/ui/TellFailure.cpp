#include "statements/ui/TellFailure.h"

#include "db/ReadFault.h"
#include "statements/ui/OutcomeMessages.h"

namespace tarvi::statements {

// A read failure is told first and wins, and the result is then false. Only otherwise does
// TellWriteFailure speak, so at most one box appears.
bool TellFailure(db::Database& db, Dialogs& dialogs, db::RecordOutcome outcome, const std::string& consequence) {
    return !db::TellIfReadFailed(db, dialogs, outcome, consequence) && TellWriteFailure(dialogs, outcome, consequence);
}

}  // namespace tarvi::statements
