// The checks an agent passes before it is stored, without a window: every refusal, in the
// order the agent editor shows them.
#pragma once

#include "registries/AgentRecord.h"

#include <string>
#include <vector>

namespace tarvi::registries {

// The messages of every check the agent fails (empty when it may be stored). `postalCode` is
// the postal code typed on the form: the record keeps only the locality it led to.
std::vector<std::string> CheckAgentForSave(const AgentRecord& agent, const std::string& postalCode);

}  // namespace tarvi::registries
