// The agents' day groups (MaeDia), which pick an agent's due dates in VENAGENTE.
#pragma once

#include "common/Money.h"
#include "db/Context.h"

namespace tarvi::calendar {

// The group the due-dates panel gives an agent: 9 when the CUIT's check digit (the eleventh
// place of the CUIT written in 11 places) is 6 to 9, else 8.
int DayGroupForCuit(Money cuit);

// Rewrites MaeDia of every agent with a CUIT greater than 0 to DayGroupForCuit; agents without
// a CUIT keep theirs. All rows are written in one transaction and only rows whose group changes
// are touched; a file kept busy by another workstation beyond the data layer's bounded wait
// leaves every row as it was and returns false. Shows no message.
bool PCAMBIADIA(Context& ctx);

}  // namespace tarvi::calendar
