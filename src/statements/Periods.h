// The period checks of a new statement and the insert of a statement of sequence 0.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "db/Context.h"
#include "db/Outcome.h"
#include "statements/Footing.h"

#include <string>

namespace tarvi::statements {

// Done when the statement with exactly this key exists, NotFound when it does not,
// Locked or Failed when the file could not be read.
db::RecordOutcome PVALIDAPERIODO(Context& ctx, const StatementKey& key);

struct NextSequence {
    db::RecordOutcome outcome = db::RecordOutcome::Failed;  // Done (read); Locked, Failed: not read
    bool found = false;  // the period has at least one statement
    int sequence = 0;    // highest sequence + 1 when found; else the sequence passed in + 1
};
// The next sequence of a period; when the period's statements could not be read, outcome
// Locked or Failed, found false and sequence 0.
NextSequence PBUSCAPERIODO(Context& ctx, const std::string& agent, int year, int month, int sequenceIn);

// Inserts the statement (key, period text and number, due date) for an agent still stored:
// Done, Duplicate (the stored row is untouched, also when another workstation created it after
// the check), Changed (the agent was deleted meanwhile: `lack` says so, nothing written),
// Locked, Failed, NoAction for an empty agent.
db::RecordOutcome PGRABANUEVADDJJ(Context& ctx, const StatementKey& key, Date dueDate, Lack* lack = nullptr);

}  // namespace tarvi::statements
