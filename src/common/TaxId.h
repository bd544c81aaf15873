// A tax identification number (CUIT, CUIL, CDI): up to 11 digits held as a whole number. It is
// not an amount: it has no decimals and no arithmetic, only its check digit and its text.
#pragma once

#include "common/Money.h"

#include <cstdint>
#include <string>

namespace tarvi {

class TaxId {
public:
    enum class Verdict {
        Valid,
        TooFewDigits,     // below 20000000000, zero and negatives included
        WrongNumber,      // the body itself is impossible (the second-digit-3 rule)
        WrongCheckDigit,  // only the last digit is wrong
    };

    constexpr TaxId() = default;
    constexpr explicit TaxId(std::int64_t digits) : digits_(digits) {}

    constexpr std::int64_t digits() const { return digits_; }
    constexpr bool isZero() const { return digits_ == 0; }
    // The boxes and the Currency columns that hold it as whole units.
    Money asMoney() const { return Money::fromUnits(digits_); }
    static TaxId fromMoney(Money m) { return TaxId(m.units()); }

    // The check of the revenue office's 11-digit numbers (weights 5432765432, the
    // second-digit-3 rule for a first check digit of 10).
    Verdict check() const;
    // "##-########-0": "20-12345678-6".
    std::string text() const;

    friend constexpr bool operator==(TaxId a, TaxId b) { return a.digits_ == b.digits_; }
    friend constexpr bool operator!=(TaxId a, TaxId b) { return a.digits_ != b.digits_; }
    friend constexpr bool operator<(TaxId a, TaxId b) { return a.digits_ < b.digits_; }
    friend constexpr bool operator>(TaxId a, TaxId b) { return a.digits_ > b.digits_; }

private:
    std::int64_t digits_ = 0;
};

}  // namespace tarvi
