// A rectification: the next sequence of a period, starting as a copy of the previous
// sequence's deed headers and operation lines (parcels and certificates are not copied).
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "db/Context.h"
#include "db/Outcome.h"

#include <optional>

namespace tarvi::statements {

struct Rectification {
    // Done (committed); Duplicate when the statement row or a copied deed's key is already
    // stored (nothing written; clashingDeed names the deed in the second case); NoAction for
    // a sequence outside 1..9 or an empty agent; Locked, Failed (nothing written).
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    int deeds = 0;  // headers copied
    int lines = 0;  // operation lines copied
    std::optional<DeedKey> clashingDeed;
};

// Creates the rectification `key` (its sequence the new one) with the due date given, in one
// transaction.
Rectification PGENERARECTIF(Context& ctx, const StatementKey& key, Date dueDate);

}  // namespace tarvi::statements
