#include "calendar/WorkingDays.h"

#include "common/Format.h"
#include "db/Recordset.h"

namespace tarvi::calendar {

namespace {

constexpr int kSaturday = 7;
constexpr int kSunday = 1;
// The holiday test runs this many times after each step: a longer run of holidays is not
// recognised in full (the rule the revenue office's own computation follows).
constexpr int kHolidayTests = 3;
// Dates past this year are outside the calendar the data file can hold; the walk stops there.
constexpr int kLastYear = 9999;

Date skipWeekend(Date d) {
    if (d.weekday() == kSaturday)
        return d.addDays(2);
    if (d.weekday() == kSunday)
        return d.addDays(1);
    return d;
}

bool isHoliday(db::Recordset& holidays, Date d) {
    if (!holidays.isOpen())
        return false;
    return holidays.seek("=", {db::Value{d.toIso()}}) && holidays.date("FeriadoFecha") == d;
}

}  // namespace

Date PVENFINAL(Context& ctx, Date start, long workingDays) {
    db::Recordset holidays(ctx.db, "FERIADO", "IFERIADO", db::Recordset::Mode::ReadOnly);
    Date d = start;
    for (long counter = 1; counter <= workingDays; ++counter) {
        d = skipWeekend(d.addDays(1));
        for (int test = 0; test < kHolidayTests; ++test) {
            if (isHoliday(holidays, d))
                d = skipWeekend(d.addDays(1));
        }
        if (d.year() > kLastYear)
            break;
    }
    return d;
}

long InstrumentTermDays(const std::string& provincialFlag) {
    return TrimRight(provincialFlag) == "S" ? 15 : 45;
}

void PCALCULAVENC(Context& ctx, Date instrumentDate, Date operationDate,
                  const std::string& provincialFlag, Date& dueDate, long& daysLate) {
    if (instrumentDate.isEmpty())
        return;
    const Date due = PVENFINAL(ctx, instrumentDate, InstrumentTermDays(provincialFlag));
    const long long late = operationDate.dayNumber() - due.dayNumber();
    dueDate = due;
    daysLate = late > 0 ? static_cast<long>(late) : 0;
}

}  // namespace tarvi::calendar
