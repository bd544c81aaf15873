// Money: an exact amount held as a 64-bit count of ten-thousandths.
// Rounding is always explicit; formatting lives in Format.h. No arithmetic wraps: a result that
// does not fit is the overflow amount (see Money::overflow()).
#pragma once

#include <compare>
#include <cstdint>
#include <climits>
#include <string>

namespace tarvi {

class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    // The raw count of ten-thousandths.
    static constexpr Money fromRaw(std::int64_t raw) { Money m; m.raw_ = raw; return m; }
    // A whole number of units (pesos, or a CUIT's digits).
    static constexpr Money fromUnits(std::int64_t units) { return fromProduct(units, kScale); }

    // What an amount no 64-bit count can hold becomes: the result of a sum, difference, product
    // or rounding that would overflow, instead of a wrapped value. It stays so through further
    // arithmetic, and whatever writes an amount for the revenue office refuses it. It compares
    // below every other amount.
    static constexpr Money overflow() { return fromRaw(kOverflowRaw); }
    constexpr bool overflowed() const { return raw_ == kOverflowRaw; }
    // Nearest ten-thousandth, half away from zero. Use only at a boundary with floating values
    // (a Double column, a quotient the rules compute in floating point).
    static Money fromDouble(double value);
    // "123.45", "-0.5", "1234" — "." as decimal point; digits past the fourth decimal are cut.
    // Returns false on text that is not a number.
    static bool parse(const std::string& text, Money& out);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / kScale; }
    // Whole units, cut toward zero.
    constexpr std::int64_t units() const { return raw_ / kScale; }
    constexpr bool isZero() const { return raw_ == 0; }

    constexpr Money operator+(Money o) const {
        std::int64_t r = 0;
        return overflowed() || o.overflowed() || __builtin_add_overflow(raw_, o.raw_, &r) ? overflow() : fromRaw(r);
    }
    constexpr Money operator-(Money o) const {
        std::int64_t r = 0;
        return overflowed() || o.overflowed() || __builtin_sub_overflow(raw_, o.raw_, &r) ? overflow() : fromRaw(r);
    }
    constexpr Money operator-() const { return overflowed() ? overflow() : fromRaw(-raw_); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    // Money times a whole number is exact.
    constexpr Money operator*(std::int64_t n) const { return overflowed() ? overflow() : fromProduct(raw_, n); }
    // Money times money (a base times a rate) through a 128-bit intermediate,
    // rounded once to the nearest ten-thousandth, half away from zero.
    Money times(Money factor) const;
    // Money divided by a whole number, rounded to the nearest ten-thousandth, half away from zero.
    Money dividedBy(std::int64_t divisor) const;

    constexpr auto operator<=>(const Money&) const = default;

private:
    static constexpr std::int64_t kOverflowRaw = INT64_MIN;
    static constexpr Money fromProduct(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        return __builtin_mul_overflow(a, b, &r) ? overflow() : fromRaw(r);
    }
    std::int64_t raw_ = 0;
};

// Rounds half away from zero to the given number of decimals (0 to 4); negative decimals
// round to tens, hundreds, ... The result is still in ten-thousandths.
Money RoundHalfUp(Money value, int decimals);
// Cuts (toward zero) to the given number of decimals.
Money Truncate(Money value, int decimals);

}  // namespace tarvi
