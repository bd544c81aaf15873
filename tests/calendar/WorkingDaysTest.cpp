/*
 * Tests PVENFINAL and PCALCULAVENC. PVENFINAL moves a start date forward by a number of working
 * days, skipping Saturdays, Sundays and the holidays stored in FERIADO. PCALCULAVENC picks 15 or
 * 45 working days by a flag and reports how many calendar days an operation came after the
 * resulting due date. Each case gets a fresh database, so only its own holidays apply.
 */
#include "CalendarTestSupport.h"
#include "calendar/WorkingDays.h"

#include <gtest/gtest.h>

namespace tarvi::test {
namespace {

using namespace calendar;

struct WorkingDayCase {
    const char* name;
    Date start;
    long days;
    std::vector<Date> holidays;
    Date expected;
};

// Test names and failure reports show the case by its name.
void PrintTo(const WorkingDayCase& c, std::ostream* os) { *os << c.name; }

class PVENFINALTable : public ::testing::TestWithParam<WorkingDayCase> {};

TEST_P(PVENFINALTable, AddsWorkingDays) {
    const auto& c = GetParam();
    TestDatabase t;
    // AddHoliday is called here without a description, since only the date matters for the count.
    for (Date h : c.holidays)
        AddHoliday(t, h);
    EXPECT_EQ(Iso(PVENFINAL(t.ctx(), c.start, c.days)), Iso(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PVENFINALTable,
    ::testing::Values(
        WorkingDayCase{"Mon_plus15", Date(2024, 3, 4), 15, {}, Date(2024, 3, 25)},
        WorkingDayCase{"Mon_plus45", Date(2024, 3, 4), 45, {}, Date(2024, 5, 6)},
        WorkingDayCase{"Fri_plus1", Date(2024, 3, 1), 1, {}, Date(2024, 3, 4)},
        WorkingDayCase{"Sat_plus1", Date(2024, 3, 2), 1, {}, Date(2024, 3, 4)},
        WorkingDayCase{"Sun_plus0_unchanged", Date(2024, 3, 3), 0, {}, Date(2024, 3, 3)},
        WorkingDayCase{"Negative_unchanged", Date(2024, 3, 3), -5, {}, Date(2024, 3, 3)},
        WorkingDayCase{"Holiday_start_plus0_unchanged", Date(2024, 12, 25), 0, {Date(2024, 12, 25)},
                       Date(2024, 12, 25)},
        WorkingDayCase{"YearEnd_no_holidays", Date(2024, 12, 18), 15, {}, Date(2025, 1, 8)},
        WorkingDayCase{"YearEnd_with_holidays", Date(2024, 12, 18), 15,
                       {Date(2024, 12, 25), Date(2025, 1, 1)}, Date(2025, 1, 10)},
        WorkingDayCase{"Monday_holiday", Date(2024, 3, 1), 1, {Date(2024, 3, 4)}, Date(2024, 3, 5)},
        WorkingDayCase{"Saturday_holiday_no_effect", Date(2024, 3, 1), 1, {Date(2024, 3, 2)},
                       Date(2024, 3, 4)},
        WorkingDayCase{"Three_in_a_row", Date(2024, 4, 2), 1,
                       {Date(2024, 4, 3), Date(2024, 4, 4), Date(2024, 4, 5)}, Date(2024, 4, 8)},
        WorkingDayCase{"Fourth_in_a_row_is_result", Date(2024, 4, 2), 1,
                       {Date(2024, 4, 3), Date(2024, 4, 4), Date(2024, 4, 5), Date(2024, 4, 8)},
                       Date(2024, 4, 8)},
        WorkingDayCase{"Fourth_in_a_row_counts_as_step", Date(2024, 4, 2), 2,
                       {Date(2024, 4, 3), Date(2024, 4, 4), Date(2024, 4, 5), Date(2024, 4, 8)},
                       Date(2024, 4, 9)},
        // Thursday and Friday off, the weekend, then Monday off: the weekend does not count
        // toward the three, so Tuesday is reached in one step.
        WorkingDayCase{"Run_around_weekend", Date(2024, 3, 27), 1,
                       {Date(2024, 3, 28), Date(2024, 3, 29), Date(2024, 4, 1)}, Date(2024, 4, 2)},
        // Holidays on the weekend of that run change nothing.
        WorkingDayCase{"Run_around_weekend_with_weekend_rows", Date(2024, 3, 27), 1,
                       {Date(2024, 3, 28), Date(2024, 3, 29), Date(2024, 3, 30), Date(2024, 3, 31),
                        Date(2024, 4, 1)},
                       Date(2024, 4, 2)},
        WorkingDayCase{"Leap_day", Date(2024, 2, 28), 1, {}, Date(2024, 2, 29)}),
    [](const auto& param) { return std::string(param.param.name); });

// instrument is the start date, operation is the date compared with the due date, and flag chooses
// the period.
struct DueCase {
    const char* name;
    Date instrument;
    Date operation;
    const char* flag;
    Date expectedDue;
    long expectedLate;
};

// Test names and failure reports show the case by its name.
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }

class PCALCULAVENCTable : public ::testing::TestWithParam<DueCase> {};

// Parameterised so that each DueCase runs as its own named test.
TEST_P(PCALCULAVENCTable, DueDateAndDaysLate) {
    const auto& c = GetParam();
    TestDatabase t;
    // Odd starting values show whether PCALCULAVENC writes its outputs. The empty-instrument case
    // expects both values unchanged.
    Date due = Date(1999, 9, 9);
    long late = -7;
    PCALCULAVENC(t.ctx(), c.instrument, c.operation, c.flag, due, late);
    EXPECT_EQ(Iso(due), Iso(c.expectedDue));
    EXPECT_EQ(late, c.expectedLate);
}

// Flag "S" means 15 working days: 03-04 gives 03-25, and an operation on 03-28 is 3 days late. Any
// other flag, including lower-case "s" or an empty one, means 45 days: 05-06, and 05-08 is 2 days
// late. An early or empty operation date gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PCALCULAVENCTable,
    ::testing::Values(
        DueCase{"Provincial_late", Date(2024, 3, 4), Date(2024, 3, 28), "S", Date(2024, 3, 25), 3},
        DueCase{"Provincial_in_time", Date(2024, 3, 4), Date(2024, 3, 20), "S", Date(2024, 3, 25), 0},
        DueCase{"Provincial_trailing_blank", Date(2024, 3, 4), Date(2024, 3, 20), "S  ", Date(2024, 3, 25), 0},
        DueCase{"Other", Date(2024, 3, 4), Date(2024, 3, 28), "N", Date(2024, 5, 6), 0},
        DueCase{"Lower_case_s_is_other", Date(2024, 3, 4), Date(2024, 5, 8), "s", Date(2024, 5, 6), 2},
        DueCase{"Empty_flag_is_other", Date(2024, 3, 4), Date(2024, 3, 28), "", Date(2024, 5, 6), 0},
        DueCase{"Empty_operation_date", Date(2024, 3, 4), EmptyDate, "S", Date(2024, 3, 25), 0},
        DueCase{"Empty_instrument_keeps_outputs", EmptyDate, Date(2024, 3, 28), "S", Date(1999, 9, 9), -7}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tarvi::test
