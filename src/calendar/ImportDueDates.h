// PIMPORTAVENC: loads the due-date file ("year;month;day group;dd/mm/yyyy;description") into
// VENAGENTE. A period and group already stored gets the file's due date (its description
// stays); a new one is added; nothing is deleted.
#pragma once

#include "db/Context.h"

namespace tarvi::calendar {

inline constexpr const char* kDueDateImportTitle = "ACTUALIZACION DE TABLAS DE VENCIMIENTOS";
inline constexpr int kDueDateDescChars = 16;
// The day groups an agent can have (MaeDia).
inline constexpr int kFirstDayGroup = 8;
inline constexpr int kLastDayGroup = 10;

// Every line is read and checked before anything is written; a line whose numbers do not
// read, whose month is not 1-12, whose day group is not 8-10 or whose date is not a calendar
// date is skipped and its number listed after "Proceso Terminado". The good lines are written
// in one transaction. Returns 1 when nothing was imported (file choice cancelled, the file not
// opened or not read to its end, the write failed), else 0.
int PIMPORTAVENC(Context& ctx);

}  // namespace tarvi::calendar
