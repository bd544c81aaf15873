// Annulment and re-activation of a deed: its lines (PDetAnula), header (PCabAnula) and the
// agent's certificates whose deed columns name it (ConstaAnu), in one transaction.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "db/Context.h"
#include "deeds/DeedRows.h"
#include "statements/Footing.h"

namespace tarvi::deeds {

// Marks the deed annulled. Done (counts say what was marked), NotFound (no header: deleted
// meanwhile), Presented (its statement is presented), Changed (its agent or statement is gone),
// Locked, Failed (nothing changed in each), NoAction (empty agent); `lack` says what was missing.
DeedRows PANULAESCRITURA(Context& ctx, const DeedKey& deed);
// Clears the three marks (PCabAnula stored as empty text); restores nothing else.
DeedRows PACTIVAESCRITURA(Context& ctx, const DeedKey& deed);

// Makes sure an annulled header exists: rewrites the caller's own header as annulled without
// payer and total, or inserts one. Without `ownsHeader` a header already stored under the key
// gives Duplicate and nothing is written; with it, a header gone meanwhile gives NotFound and is
// not inserted again. An agent or statement gone gives Changed. Done, Duplicate, NotFound,
// Presented, Changed, Locked, Failed, NoAction; `lack`, when given, says what was missing.
db::RecordOutcome PGRABAESCANULADA(Context& ctx, const DeedKey& deed, Date deedDate, int decAno, int decMes,
                                   int decSec, bool ownsHeader, statements::Lack* lack = nullptr);

}  // namespace tarvi::deeds
