#include "statements/ui/TellFailure.h"

#include "db/ReadFault.h"
#include "statements/ui/OutcomeMessages.h"

namespace tarvi::statements {

bool TellFailure(db::Database& db, Dialogs& dialogs, db::RecordOutcome outcome, const std::string& consequence) {
    const bool failed = outcome == db::RecordOutcome::Locked || outcome == db::RecordOutcome::Failed;
    if (!failed || !db.readFailed())
        return TellWriteFailure(dialogs, outcome, consequence);
    db::TellReadFailure(db, dialogs, consequence);
    return false;
}

}  // namespace tarvi::statements
