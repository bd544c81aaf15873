// Fills the entries of the certificates and advance-payment slips (shell/Entries.h):
// RCONSTANCIA, PGENERACONSTANCIA and WPAGOSADELANTADOS.
#pragma once

namespace tarvi::payments {

void FillPaymentsEntries();

}  // namespace tarvi::payments
