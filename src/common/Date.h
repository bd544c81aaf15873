// Calendar dates without a time of day. EmptyDate (1 January 100) stands for a missing date
// and sorts before every real one.
#pragma once

#include <compare>
#include <string>

namespace tarvi {

class Date {
public:
    constexpr Date() = default;  // EmptyDate
    constexpr Date(int year, int month, int day) : y_(year), m_(month), d_(day) {}

    // Checks the calendar (leap years included); false for 31/04, 29/02 of a common year, month 13...
    static bool isValid(int year, int month, int day);
    // Days since 1 January 1970 (negative before) and back.
    long long dayNumber() const;
    static Date fromDayNumber(long long days);
    static Date today();

    int year() const { return y_; }
    int month() const { return m_; }
    int day() const { return d_; }
    bool isEmpty() const { return y_ == 100 && m_ == 1 && d_ == 1; }

    Date addDays(long long days) const { return fromDayNumber(dayNumber() + days); }
    // 1 Sunday ... 7 Saturday, as the weekday function of the original runtime.
    int weekday() const;
    static int daysInMonth(int year, int month);

    // Storage form "YYYY-MM-DD" (sorts like the dates); fromIso returns EmptyDate on bad text.
    std::string toIso() const;
    static Date fromIso(const std::string& text);

    constexpr auto operator<=>(const Date&) const = default;

private:
    int y_ = 100;
    int m_ = 1;
    int d_ = 1;
};

inline constexpr Date EmptyDate{};

}  // namespace tarvi
