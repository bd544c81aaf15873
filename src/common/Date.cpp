// Proleptic Gregorian calendar arithmetic on day numbers (days from 1970-01-01), valid from
// year 1 to 9999, so EmptyDate (1/1/100) converts like any other date.
#include "common/Date.h"

#include <cstdio>
#include <ctime>

namespace tarvi {
namespace {

// Leap when divisible by 4 but not by 100, or when divisible by 400: 1900 is common, 2000 is leap.
bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Howard Hinnant's days_from_civil / civil_from_days: exact for every proleptic year.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from 1 March, so January and February move to the year before and the
    // leap day falls last.
    y -= m <= 2;
    // Floors the division for negative years, so each 400-year era starts on a multiple of 400.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153*k+2)/5 gives the days before month k of the March-based year: May (k=2) starts at day
    // 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days (400*365 plus 97 leap days); 719468 brings 1970-01-01 to zero: y
    // 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097+135080 = 719468.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

int Date::daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

bool Date::isValid(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

long long Date::dayNumber() const {
    return daysFromCivil(y_, static_cast<unsigned>(m_), static_cast<unsigned>(d_));
}

Date Date::fromDayNumber(long long days) {
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Date(static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d));
}

Date Date::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int Date::weekday() const {
    // 1 January 1970 was a Thursday (5).
    const long long n = dayNumber();
    // n%7 can be negative, so +7 and %7 keep it in 0..6 before +4 puts day 0 on Thursday: n = -1
    // gives ((-1+7)%7+4)%7+1 = 4, a Wednesday.
    return static_cast<int>(((n % 7 + 7) % 7 + 4) % 7) + 1;
}

std::string Date::toIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y_, m_, d_);
    return buf;
}

Date Date::fromIso(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return EmptyDate;
    auto number = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0, m = 0, d = 0;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d) || !isValid(y, m, d)) return EmptyDate;
    return Date(y, m, d);
}

}  // namespace tarvi
