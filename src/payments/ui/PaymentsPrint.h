// Runs the certificate and the advance-payment slip through the program's report service (the
// destination question, preview, printer or PDF), or through the one a test installed.
#pragma once

#include "common/Keys.h"
#include "payments/SlipReport.h"

#include <string>

namespace tarvi::payments {

// True when the certificate reached its destination (see RCONSTANCIA).
bool RunRCONSTANCIA(const std::string& agent, long number, int year, int& sequence);
// What the slip's run printed (see RPAGOADELANTADO).
SlipPrint RunRPAGOADELANTADO(const DeedKey& deed);

}  // namespace tarvi::payments
