// The thirteen counts and amounts of a statement, recomputed from its deed headers (never-saved
// ones left out, db/NeverSavedDeed.h) and their certificates. The only writer of those fields
// after the statement is created.
#pragma once

#include "common/Keys.h"
#include "db/Context.h"
#include "db/Outcome.h"

namespace tarvi::statements {

// A presented statement (DecPresentada 1) whose totals are all set is left as it is (Done).
// Done when the row was rewritten; NotFound when no statement has the key (nothing written);
// Locked when another workstation kept the file busy, Failed on any other error, a statement,
// deed or certificate that could not be read included (row unchanged either way); NoAction for
// an empty agent.
db::RecordOutcome PACTUALDECLARA(Context& ctx, const StatementKey& key);

}  // namespace tarvi::statements
