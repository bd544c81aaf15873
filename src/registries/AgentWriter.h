// PGRABAMAE: the one writer and reader of an agent row of MAESTRO.
#pragma once

#include "db/Context.h"
#include "registries/AgentRecord.h"
#include "registries/Outcome.h"

namespace tarvi::registries {

enum class AgentMode { Insert = 1, Update = 2, Read = 3 };

// The due-day group a new agent gets from the last digit of its CUIT: 0-3 -> 8, 4-6 -> 9,
// 7-9 -> 10.
int DayGroupFromCuit(TaxId cuit);

// mode 1 inserts (MaeGrupo "RS", MaeDia from the CUIT), 2 updates every field but the agent
// number and MaeDia (MaeGrupo back to "RS"), 3 reads into `agent` (left untouched when the
// agent is not stored). Text keys match without trailing blanks. Any other mode: NoAction.
// Insert: Done or Duplicate (the stored row unchanged), Locked, Failed.
// Update: Done, NotFound, Locked, Failed. Read: Done or NotFound.
RecordOutcome PGRABAMAE(Context& ctx, int mode, AgentRecord& agent);

}  // namespace tarvi::registries
