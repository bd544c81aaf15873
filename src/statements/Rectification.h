// A rectification: the next sequence of a period, starting as a copy of the previous
// sequence's deed headers, their operation lines and the parcel groups and parcels of those
// lines (certificates are not copied; nor is a deed never saved, db/NeverSavedDeed.h).
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "db/Context.h"
#include "db/Outcome.h"
#include "statements/Footing.h"

#include <optional>

namespace tarvi::statements {

struct Rectification {
    // Done (committed); Duplicate when the statement row, or a row of a copied deed (header,
    // line, parcel group or parcel) is already stored under the new key (nothing written;
    // clashingDeed names the deed in the second case); NoAction for a sequence outside 1..9 or
    // an empty agent; Locked when another workstation held the file at the start or kept the
    // commit from ending, Failed (nothing written in either; a row that could not be read is a
    // failure, never taken for a row that is not stored).
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    int deeds = 0;    // headers copied
    int lines = 0;    // operation lines copied
    int groups = 0;   // parcel groups copied
    int parcels = 0;  // parcels copied
    std::optional<DeedKey> clashingDeed;
    // The agent or the statement rectified was deleted meanwhile (outcome Changed).
    Lack lack = Lack::None;
};

// Creates the rectification `key` (its sequence the new one) with the due date given, in one
// transaction; only for a stored agent and a stored previous sequence.
Rectification PGENERARECTIF(Context& ctx, const StatementKey& key, Date dueDate);

}  // namespace tarvi::statements
