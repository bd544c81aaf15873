// The agents list opens the statements panel of a later subsystem, which sits above this one
// in the build: that subsystem (or the program's start-up) registers its entry here.
#pragma once

#include "common/Dialogs.h"

#include <functional>
#include <string>

namespace tarvi::registries {

// WDECLARACIONMENSUAL.GXObjDsp (mode: 1 agent chosen in the panel, 0 fixed; the agent).
using StatementsPanelEntry = std::function<void(int& mode, std::string& agent)>;

void SetStatementsPanelEntry(StatementsPanelEntry entry);
bool HasStatementsPanelEntry();
// Calls the registered entry; without one shows the plain box "Opcion no disponible" and
// returns false.
bool OpenStatementsPanel(Dialogs& dialogs, int& mode, std::string& agent);

}  // namespace tarvi::registries
