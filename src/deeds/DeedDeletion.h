// Deletion of a whole deed, and of one operation line with its code's parcel groups.
#pragma once

#include "common/Keys.h"
#include "db/Context.h"
#include "deeds/DeedRows.h"

namespace tarvi::deeds {

// Deletes the deed's lines (PDetNro > 0), header, and every parcel group of the deed with its
// parcels (PPadLin > 0); certificates stay. One transaction. Done (counts), NotFound (nothing
// of the deed stored), Presented (its statement is presented), Locked, Failed (nothing
// deleted), NoAction (empty agent, or a header whose slip is paid: nothing deleted,
// keptPaidSlip set).
DeedRows PELIMINAESCRITURA(Context& ctx, const DeedKey& deed);

// Deletes line `lineNumber` of the deed with the parcel groups it owns (those its save took)
// and their parcels; when no other line of the deed has its operation code, every group of that
// code goes too; the header's count and total are rewritten from the lines left
// (RewriteDeedTotals). One transaction. Done, NotFound (no such line, or no header: nothing
// deleted), Presented, Changed (agent or statement gone), Locked, Failed (also when the totals
// could not be rewritten: nothing deleted), NoAction (empty agent); `lack` says what was missing.
DeedRows PELIMINADETALLE(Context& ctx, const DeedKey& deed, int lineNumber);

}  // namespace tarvi::deeds
