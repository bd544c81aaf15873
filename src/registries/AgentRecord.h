// One perception agent as the agent editor and the agent writer exchange it: the MAESTRO
// record. MaeGrupo (always "RS") and MaeDia (from the CUIT on insert) are the writer's own:
// what the record holds there is neither written nor returned.
#pragma once

#include "db/RegistryRecords.h"

namespace tarvi::registries {

using AgentRecord = db::MaestroRecord;

}  // namespace tarvi::registries
