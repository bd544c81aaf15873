// Annulment and re-activation of a deed: its lines (PDetAnula), header (PCabAnula) and the
// agent's certificates whose deed columns name it (ConstaAnu), in one transaction.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "db/Context.h"
#include "deeds/DeedRows.h"

namespace tarvi::deeds {

// Marks the deed annulled. Done (counts say what was marked; nothing found is Done with 0),
// Presented (its statement is presented), Locked, Failed (nothing changed), NoAction (empty
// agent).
DeedRows PANULAESCRITURA(Context& ctx, const DeedKey& deed);
// Clears the three marks (PCabAnula stored as empty text); restores nothing else.
DeedRows PACTIVAESCRITURA(Context& ctx, const DeedKey& deed);

// Makes sure an annulled header exists: rewrites the caller's own header as annulled without
// payer and total, or inserts one. Without `ownsHeader` a header already stored under the key
// gives Duplicate and nothing is written. Done, Duplicate, Presented, Locked, Failed, NoAction.
db::RecordOutcome PGRABAESCANULADA(Context& ctx, const DeedKey& deed, Date deedDate, int decAno, int decMes,
                                   int decSec, bool ownsHeader);

}  // namespace tarvi::deeds
