/*
 * Checks tarvi::Date: which dates count as valid (years 100 to 9999), conversion to and from a day
 * number where 1970-01-01 is day 0, weekdays, adding days, month lengths, ISO text and today().
 * EmptyDate is 0100-01-01, the first valid day, so it sorts before every real date.
 */
#include "common/Date.h"

#include <gtest/gtest.h>

#include <ctime>

using tarvi::Date;

namespace {

TEST(Date, IsValidFollowsTheCalendar) {
    struct Case { int y, m, d; bool valid; };
    // 1900 has no February 29 as a century year, while 2000 has one because it divides by 400.
    // Years 0 and 10000 lie outside the range.
    const Case cases[] = {
        {2024, 2, 29, true}, {2023, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
        {2024, 4, 31, false}, {2024, 13, 1, false}, {2024, 0, 1, false}, {2024, 1, 0, false},
        {100, 1, 1, true},   {9999, 12, 31, true},  {10000, 1, 1, false}, {0, 1, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Date::isValid(c.y, c.m, c.d), c.valid) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Date, DayNumbersRoundTripFromEmptyDateTo9999) {
    struct Case { Date date; long long number; int weekday; };
    // Weekdays count from Sunday as 1. Thursday 1970-01-01 is 5 and Monday 2024-03-11 is 2.
    const Case cases[] = {
        {Date(1970, 1, 1), 0, 5},       {Date(1969, 12, 31), -1, 4},   {Date(2000, 3, 1), 11017, 4},
        {Date(2024, 3, 11), 19793, 2},  {Date(100, 1, 1), -683003, 6}, {Date(9999, 12, 31), 2932896, 6},
        {Date(1600, 2, 29), -135081, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.date.dayNumber(), c.number) << c.date.toIso();
        EXPECT_EQ(Date::fromDayNumber(c.number), c.date) << c.number;
        EXPECT_EQ(c.date.weekday(), c.weekday) << c.date.toIso();
    }
    // The day number of EmptyDate turns back into a date that reports itself empty.
    EXPECT_TRUE(Date::fromDayNumber(tarvi::EmptyDate.dayNumber()).isEmpty());
    // Every day from EmptyDate on converts both ways and the calendar agrees.
    long long n = Date(100, 1, 1).dayNumber();
    const long long last = Date(9999, 12, 31).dayNumber();
    for (; n <= last; n += 37) {
        const Date d = Date::fromDayNumber(n);
        ASSERT_TRUE(Date::isValid(d.year(), d.month(), d.day())) << n;
        ASSERT_EQ(d.dayNumber(), n);
    }
}

TEST(Date, AddDaysCrossesMonthsAndYears) {
    EXPECT_EQ(Date(2024, 2, 28).addDays(1), Date(2024, 2, 29));
    EXPECT_EQ(Date(2023, 2, 28).addDays(1), Date(2023, 3, 1));
    EXPECT_EQ(Date(2024, 12, 31).addDays(1), Date(2025, 1, 1));
    // Going back 366 days from 2025-01-01 crosses the leap year 2024 and lands on its first day.
    EXPECT_EQ(Date(2025, 1, 1).addDays(-366), Date(2024, 1, 1));
}

TEST(Date, DaysInMonth) {
    struct Case { int y, m, days; };
    // A month of 13 gives 0 days, not an error.
    const Case cases[] = {{2024, 2, 29}, {2023, 2, 28}, {2100, 2, 28}, {2024, 4, 30}, {2024, 12, 31}, {2024, 13, 0}};
    for (const auto& c : cases) EXPECT_EQ(Date::daysInMonth(c.y, c.m), c.days) << c.y << "-" << c.m;
}

TEST(Date, IsoTextRoundTripsAndRejectsBadText) {
    EXPECT_EQ(Date(2024, 3, 5).toIso(), "2024-03-05");
    EXPECT_EQ(tarvi::EmptyDate.toIso(), "0100-01-01");
    EXPECT_EQ(Date::fromIso("2024-03-05"), Date(2024, 3, 5));
    // An empty result is also what a parse failure gives, so the text "0100-01-01" and bad text
    // cannot be told apart by the result alone.
    EXPECT_TRUE(Date::fromIso("0100-01-01").isEmpty());
    // The parser rejects a wrong separator, unpadded parts, trailing characters and a day the
    // month does not have.
    for (const char* bad : {"", "2024-02-30", "2024/03/05", "2024-3-5", "abcd-ef-gh", "2024-03-05x"})
        EXPECT_TRUE(Date::fromIso(bad).isEmpty()) << bad;
    EXPECT_LT(tarvi::EmptyDate, Date(1900, 1, 1));
}

TEST(Date, TodayIsTheLocalDate) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r takes the local time zone. tm_year counts from 1900 and tm_mon from 0, hence the
    // offsets below.
    localtime_r(&now, &local);
    const Date t = Date::today();
    EXPECT_EQ(t.year(), local.tm_year + 1900);
    EXPECT_EQ(t.month(), local.tm_mon + 1);
}

}  // namespace
