// Runs the certificate and the advance-payment slip through the program's report service (the
// destination question, preview, printer or PDF), or through the one a test installed.
#pragma once

#include "common/Keys.h"

#include <string>

namespace tarvi::payments {

// True when the certificate reached its destination (see RCONSTANCIA).
bool RunRCONSTANCIA(const std::string& agent, long number, int year, int& sequence);
// True when the slip reached its destination (see RPAGOADELANTADO).
bool RunRPAGOADELANTADO(const DeedKey& deed);

}  // namespace tarvi::payments
