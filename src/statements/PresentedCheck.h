// A statement marked presented is closed: nothing changes its deeds, their operation lines,
// parcels, certificates or slips any more. The flag is read by the procedure that would change
// them, inside its own transaction, so a statement another workstation marked presented after
// the form was opened is seen before anything is written.
#pragma once

#include "common/Keys.h"
#include "db/Database.h"
#include "db/Outcome.h"

namespace tarvi::statements {

// Done when the statement may change (not presented, or not stored); Presented when it is
// marked presented; Locked or Failed when it could not be read.
db::RecordOutcome CheckNotPresented(db::Database& db, const StatementKey& statement);

// The same for the statement the deed's header belongs to (DecAno, DecMes, DecSec). A deed
// without a header belongs to `joining` when given (the statement it is about to be stored
// in), else to none: Done.
db::RecordOutcome CheckDeedNotPresented(db::Database& db, const DeedKey& deed,
                                        const StatementKey* joining = nullptr);

}  // namespace tarvi::statements
