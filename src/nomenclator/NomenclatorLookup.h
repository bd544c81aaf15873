// PTRAENOMENCLA: one code of the nomenclator for the operation forms.
#pragma once

#include "db/Context.h"
#include "db/Outcome.h"
#include "nomenclator/NomenclatorRow.h"

namespace tarvi::nomenclator {

inline constexpr int kFreeOperationCode = 9999;

// Looks `code` up in OPERA. When the row exists, `found` is 1 and every column but OperaNro is
// copied into `values` (values.nro is the caller's and is never written). When it does not,
// `found` is 0 and `values` keeps what the caller passed. For the free code 9999 nothing is
// ever copied: `found` only tells whether a row 9999 exists. Never writes to the data file.
// Returns Done (found), NotFound, or Locked / Failed when OPERA could not be read (another
// workstation holding the file, a damaged file): then `found` is 0 and the code is not known
// to be missing.
db::RecordOutcome PTRAENOMENCLA(Context& ctx, int code, NomenclatorRow& values, int& found);

}  // namespace tarvi::nomenclator
