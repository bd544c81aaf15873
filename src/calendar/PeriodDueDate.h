// The due date of an agent's monthly statement, and the names of the months.
#pragma once

#include "common/Date.h"
#include "db/Context.h"

#include <string>

namespace tarvi::calendar {

inline constexpr const char* kMsgAgentWithoutDueDate = "Agente sin Fecha Vencimiento!";
inline constexpr const char* kMsgDueDateNotFound = "No encuentra Fecha Vencimiento!";

// The agent's day group (MaeDia) picks the VENAGENTE row of the period. On failure the
// message is shown here, dueDate is EmptyDate and failed is 1; otherwise failed is 0.
// An agent with no row or group 0: "Agente sin Fecha Vencimiento!"; no row of the period for
// the group, or a row without a date: "No encuentra Fecha Vencimiento!".
void PTRAEVENC(Context& ctx, const std::string& agent, int year, int month, Date& dueDate,
               int& failed);

// "ENERO" ... "DICIEMBRE" for months 1 to 12 (name untouched for any other value), and the
// month as two digits, always ("03", "00" for 0, "13" for 13).
void PTRAEMES(int month, std::string& name, std::string& twoDigits);

}  // namespace tarvi::calendar
