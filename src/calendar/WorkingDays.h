// Working-day arithmetic: a date plus n working days (weekends and the non-working days of
// FERIADO stepped over), and the due date of an instrument for the stamp tax.
#pragma once

#include "common/Date.h"
#include "db/Context.h"

#include <string>

namespace tarvi::calendar {

// Adds `workingDays` working days to `start`. The start date itself is never examined, so 0 or
// a negative count returns it unchanged even when it is a Saturday, a Sunday or a holiday.
// After each one-day step at most three FERIADO dates in a row are stepped over (a fourth in a
// row counts as a working day), and a FERIADO date on a weekend has no effect.
Date PVENFINAL(Context& ctx, Date start, long workingDays);

// Working days an instrument has before it falls due: 15 when the provincial flag, trailing
// blanks removed, is exactly "S", else 45.
long InstrumentTermDays(const std::string& provincialFlag);

// The instrument's due date and the days by which the operation date passes it (never
// negative). For an EmptyDate instrument date neither output is touched.
void PCALCULAVENC(Context& ctx, Date instrumentDate, Date operationDate,
                  const std::string& provincialFlag, Date& dueDate, long& daysLate);

}  // namespace tarvi::calendar
