// The one refusal of a task that another workstation kept from the data file past the bounded
// wait: the same words (DataFileBusyMessage) and the same icon, whichever form, procedure or
// task was refused, so a person learns one box and what to do about it.
#pragma once

#include "db/Context.h"

namespace tarvi::db {

inline constexpr BoxIcon kDataFileBusyIcon = BoxIcon::Warning;

// Says the refusal now.
void SayDataFileBusy(Dialogs& dialogs);

// Says it once the connection's write transaction has ended (at once when none is open), for a
// procedure that may run inside its caller's transaction.
void SayDataFileBusyAfterWrite(Context& ctx);

}  // namespace tarvi::db
