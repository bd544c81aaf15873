/*
 * Tests Money, a fixed-point amount stored as a 64-bit count of ten-thousandths (raw 12345 is
 * 1.2345), together with RoundHalfUp and Truncate. The cases cover parsing, conversion from
 * double, multiplication and division that round once half away from zero, and rounding to a
 * number of decimals, including negative ones. They also cover the overflow amount that any
 * out-of-range result becomes and keeps through later arithmetic.
 */
#include "common/Money.h"

#include <gtest/gtest.h>

#include <limits>

using tarvi::Money;

namespace {

// Builds an amount straight from its raw ten-thousandths, without parsing or rounding.
Money raw(std::int64_t r) { return Money::fromRaw(r); }

TEST(Money, ParseAcceptsPlainDecimals) {
    struct Case { const char* text; bool ok; std::int64_t raw; };
    // parse accepts only '.' as the decimal point. It trims blanks, allows a sign and a missing
    // digit on either side of the point, and cuts digits past the fourth decimal without rounding,
    // so '-1.23459' gives -12345. Twenty nines do not fit and are refused.
    const Case cases[] = {
        {"123.45", true, 1234500}, {"-0.5", true, -5000},     {"1234", true, 12340000},
        {" 7 ", true, 70000},      {".5", true, 5000},        {"+2.", true, 20000},
        {"1.23456", true, 12345},  {"-1.23459", true, -12345}, {"", false, 0},
        {"-", false, 0},           {"1,5", false, 0},         {"1.2.3", false, 0},
        {"abc", false, 0},         {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        // Starting at raw -1 shows that a successful parse really overwrites the target.
        Money m = raw(-1);
        EXPECT_EQ(Money::parse(c.text, m), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m.raw(), c.raw) << c.text;
        }
    }
}

TEST(Money, FromDoubleRoundsHalfAwayFromZero) {
    struct Case { double value; std::int64_t raw; };
    // 0.015 comes out as exactly 150 despite its binary form, 1.00005 rounds away from zero to
    // 10001, and NaN gives zero rather than the overflow amount.
    const Case cases[] = {{0.015, 150}, {1.00005, 10001}, {-1.00005, -10001}, {2.5, 25000},
                          {0.0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) EXPECT_EQ(Money::fromDouble(c.value).raw(), c.raw) << c.value;
}

TEST(Money, TimesRoundsOnceThroughWideIntermediate) {
    struct Case { std::int64_t a, b, expected; };
    // times multiplies the raw values and divides by 10000 once: 12345 × 15 = 185175, which is
    // 18.5175 ten-thousandths and rounds to 19. The last product, 1.8e21, is beyond int64, so the
    // intermediate needs 128 bits.
    const Case cases[] = {
        {1000000, 150, 15000},                  // 100.00 x 0.015 = 1.5
        {12345, 15, 19},                       // 1.2345 x 0.0015 = 0.00185175 -> 0.0019
        {-12345, 15, -19},                     // half away from zero on the negative side
        {5, 5000, 3},                          // 0.0005 x 0.5 = 0.00025 -> 0.0003
        {-5, 5000, -3},
        {90000000000000000, 20000, 180000000000000000},  // 9e12 x 2: needs 128 bits in between
    };
    for (const auto& c : cases) EXPECT_EQ(raw(c.a).times(raw(c.b)).raw(), c.expected) << c.a << " x " << c.b;
}

TEST(Money, DividedByRoundsHalfAwayFromZero) {
    struct Case { std::int64_t a, d, expected; };
    // The divisor is a plain integer. 5 / 2 = 2.5 rounds to 3, the sign follows the quotient, and
    // dividing by zero yields zero.
    const Case cases[] = {{10000, 3, 3333}, {20000, 3, 6667}, {-20000, 3, -6667}, {5, 2, 3},
                          {-5, 2, -3},      {5, -2, -3},      {10000, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(raw(c.a).dividedBy(c.d).raw(), c.expected) << c.a << " / " << c.d;
}

TEST(Money, RoundHalfUpAndTruncateByDecimals) {
    struct Case { std::int64_t value; int decimals; std::int64_t rounded, cut; };
    // decimals counts the places kept out of four. 12345 at 3 is 1.235 rounded or 1.234 cut.
    // Negative decimals round to tens, hundreds and so on: 125 at -1 gives 130 or 120, and 499 at
    // -3 rounds to 0 while 500 rounds to 1000. More than four decimals leaves the amount
    // unchanged, and -30 gives zero.
    const Case cases[] = {
        {12345, 4, 12345, 12345},        {12345, 3, 12350, 12340},       {12345, 2, 12300, 12300},
        {12350, 2, 12400, 12300},        {-12350, 2, -12400, -12300},    {15000, 0, 20000, 10000},
        {-15000, 0, -20000, -10000},     {1234567, 1, 1235000, 1234000}, {1250000, -1, 1300000, 1200000},
        {1249999, -1, 1200000, 1200000}, {1234560000, -2, 1235000000, 1234000000},
        {4990000, -3, 0, 0},             {5000000, -3, 10000000, 0}, {777, 9, 777, 777},
        {123, -30, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tarvi::RoundHalfUp(raw(c.value), c.decimals).raw(), c.rounded) << c.value << " @" << c.decimals;
        EXPECT_EQ(tarvi::Truncate(raw(c.value), c.decimals).raw(), c.cut) << c.value << " @" << c.decimals;
    }
}

// An extreme stored amount never wraps: every operation whose result does not fit gives the
// overflow amount, which stays so through what follows; a result just inside the range is exact.
TEST(Money, ArithmeticThatWouldOverflowGivesTheOverflowAmount) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const Money max = raw(kMax);
    // The lowest in-range amount is minus the maximum, so the range is symmetric and negating any
    // in-range amount stays in range.
    const Money lowest = raw(-kMax);
    struct Case { const char* what; Money result; bool overflowed; std::int64_t raw; };
    // lowest + max is exactly 0, max * -1 and lowest / -1 fit thanks to the symmetric range, and
    // fromUnits scales by 10000, so kMax / 1000 units cannot fit.
    const Case cases[] = {
        {"max + 1", max + raw(1), true, 0},
        {"lowest - 1", lowest - raw(1), true, 0},
        {"max - (-1)", max - raw(-1), true, 0},
        {"max + 0", max + raw(0), false, kMax},
        {"lowest + max", lowest + max, false, 0},
        {"max * 2", max * 2, true, 0},
        {"max * -1", max * -1, false, -kMax},
        {"units of a huge number", Money::fromUnits(kMax / 1000), true, 0},
        {"max times 2.0000", max.times(Money::fromUnits(2)), true, 0},
        {"lowest divided by -1 rounds inside", lowest.dividedBy(-1), false, kMax},
        {"rounded up past the top", tarvi::RoundHalfUp(max, 0), true, 0},
        {"a huge double", Money::fromDouble(1e300), true, 0},
        {"a huge negative double", Money::fromDouble(-1e300), true, 0},
        {"overflow plus zero", Money::overflow() + raw(0), true, 0},
        {"minus overflow", -Money::overflow(), true, 0},
        {"overflow times one", Money::overflow().times(Money::fromUnits(1)), true, 0},
        {"overflow divided", Money::overflow().dividedBy(3), true, 0},
        {"overflow truncated", tarvi::Truncate(Money::overflow(), 2), true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.overflowed(), c.overflowed) << c.what;
        if (!c.overflowed) {
            EXPECT_EQ(c.result.raw(), c.raw) << c.what;
        }
    }
    // Compound assignment follows the same rule: once max + 1 has overflowed, subtracting 5 does
    // not bring it back into range.
    Money sum = max;
    sum += raw(1);
    sum -= raw(5);
    EXPECT_TRUE(sum.overflowed()) << "an accumulation that once overflowed stays so";
    Money parsed;
    // That text is one ten-thousandth below lowest, so it is out of range and refused rather than
    // taken as the overflow amount.
    EXPECT_FALSE(Money::parse("-922337203685477.5808", parsed)) << "the overflow amount is no number typed";
    // The overflow amount orders below every in-range amount.
    EXPECT_LT(Money::overflow(), lowest);
}

}  // namespace
