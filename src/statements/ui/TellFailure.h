// What a statement or deed form says when a procedure's step did not happen, whether a read of
// the data file or a write stopped it.
#pragma once

#include "common/Dialogs.h"
#include "db/Database.h"
#include "db/Outcome.h"

#include <string>

namespace tarvi::statements {

// TellWriteFailure, unless a read of the data file failed during the step (the procedure could
// not read what it was to act on): then `consequence` with why the read failed and what to do
// about it (a damaged file, how to put the backup back), said once. Returns as TellWriteFailure.
bool TellFailure(db::Database& db, Dialogs& dialogs, db::RecordOutcome outcome, const std::string& consequence);

}  // namespace tarvi::statements
