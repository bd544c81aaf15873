// What the statement and deed forms say when a procedure's write did not happen.
#pragma once

#include "common/Dialogs.h"
#include "db/Outcome.h"

#include <string>

namespace tarvi::statements {

// Shows why nothing was written ("... " + `consequence`, and for Locked that it can be tried
// again) for Locked and Failed, the presented statement's refusal for Presented, and returns
// false; true (and nothing shown) for any other outcome, which the procedures tell themselves.
bool TellWriteFailure(Dialogs& dialogs, db::RecordOutcome outcome, const std::string& consequence);

}  // namespace tarvi::statements
