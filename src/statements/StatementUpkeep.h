// Deletion of a statement without deeds, its presented flag, and the unpaid-slip check.
// A deed belongs to a statement by MaeAgente, DecAno, DecMes and DecSec alone.
#pragma once

#include "common/Keys.h"
#include "db/Context.h"
#include "db/Outcome.h"

#include <string>

namespace tarvi::statements {

// Deletes the statement and says so ("Eliminada!" only after the commit). Done (deleted);
// NoAction when it has deeds ("Tiene Operaciones Cargadas. No puede Eliminar!") or the agent
// is empty; NotFound when it is already gone (no message); Locked, Failed (says nothing was
// deleted).
db::RecordOutcome PELIMINADDJJ(Context& ctx, const StatementKey& key);

// Turns DecPresentada over (1 -> 0, anything else -> 1). Done, NotFound, Locked, Failed,
// NoAction for an empty agent. No message.
db::RecordOutcome PMARCAPRESEN(Context& ctx, const StatementKey& key);

struct UnpaidSlipCheck {
    // Done (read); Locked, Failed when the deeds could not be read: result says nothing then.
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    int result = 0;     // 1 when a deed has a slip number and no payment date
    std::string error;  // why the deeds could not be read
};
// Whether the statement has a deed with an advance-payment slip not yet paid.
UnpaidSlipCheck PCHEQUEAPAGOS(Context& ctx, const StatementKey& key);

}  // namespace tarvi::statements
