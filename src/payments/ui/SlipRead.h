// The slip as the data file has it now, read alike for the forms that show it: the slip panel
// and "Carga Datos del Pago".
#pragma once

#include "common/Keys.h"
#include "db/Context.h"
#include "payments/Slips.h"

namespace tarvi::payments {

// Reads the deed's slip into `state`. A read that failed is said (the data-file error box) and
// answers false with `state` untouched: no slip of 0.00 is shown for a file that could not be
// read. A deed the file no longer holds (deleted at another workstation) keeps the values in
// `state`, its outcome NotFound; each form decides what it shows then.
bool ReadSlipInto(Context& ctx, const DeedKey& deed, SlipState& state);

}  // namespace tarvi::payments
