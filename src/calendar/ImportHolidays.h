// PIMPORTAFERIADOS: adds the non-working days of a file ("dd/mm/yyyy;description") to FERIADO.
// Dates already stored are left as they are (description included); nothing is deleted.
#pragma once

#include "db/Context.h"

namespace tarvi::calendar {

inline constexpr const char* kHolidayImportTitle = "ACTUALIZACION DE TABLAS DE DIAS NO LABORABLES";
inline constexpr int kHolidayDescChars = 40;

// Every line is read and checked before anything is written; a line whose date is not a
// calendar date is skipped and its number listed after "Proceso Terminado". The new dates are
// added in one transaction.
void PIMPORTAFERIADOS(Context& ctx);

}  // namespace tarvi::calendar
