/*
 * Sorts operation codes into fixed tables by membership and inclusive ranges, and does the rounded
 * money steps of the perception computation on the raw fixed-point values.
 */
#include "operations/PerceptionRules.h"
#include "common/WideInt.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace tarvi::operations::rules {
namespace {


bool In(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool Between(int code, int low, int high) { return code >= low && code <= high; }

}  // namespace

bool IsRefusedCode(int code) {
    return In(code, {10, 11, 14, 21, 32, 34, 35, 44, 45, 47, 49, 51, 63, 64, 68, 70, 74, 75, 77, 79, 94, 108, 119}) ||
           Between(code, 37, 40) || Between(code, 54, 61) || Between(code, 81, 89);
}

bool IsValuationCode(int code) {
    return Between(code, 1, 7) || Between(code, 110, 116) ||
           In(code, {9, 12, 13, 15, 16, 93, 103, 104, 106});
}

bool IsFixedAmountCode(int code) {
    return In(code, {20, 22, 23, 24, 41, 42, 62, 105, 109, 117, 118, 125, 128, 140, 145, 146, 149, 151});
}

bool IsGrantorsCode(int code) { return code == 20 || code == 22; }

bool IsGreaterValueCode(int code) {
    return Between(code, 17, 19) || Between(code, 25, 28) || In(code, {43, 46, 48});
}

// Worked example: raw amount 1000000 and raw perCent 35000 give product 35000000000. Divided by
// kDen 10^6 that is 35000 with no remainder, so the result is 965000.
Money LessPerCent(Money amount, Money perCent) {
    // amount.raw * perCent.raw is in 10^-8 units; one hundredth of it in 10^-4 is / 10^6.
    const Wide product = Wide(amount.raw()) * perCent.raw();
    constexpr Wide kDen = Wide(Money::kScale) * 100;
    Wide q = product / kDen;
    Wide r = product % kDen;
    if (r < 0) r = -r;
    // A remainder of half of kDen or more rounds away from zero: product -1500000 gives q -1 and r
    // 500000, so q becomes -2.
    if (2 * r >= kDen) q += product < 0 ? -1 : 1;
    const Wide result = Wide(amount.raw()) - q;
    constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();
    constexpr Wide kMin = std::numeric_limits<std::int64_t>::min();
    // The wide result is clamped, so an overflow saturates at the int64 limits instead of
    // wrapping.
    return Money::fromRaw(static_cast<std::int64_t>(std::clamp(result, kMin, kMax)));
}

Money PerCentOf(Money amount, Money perCent) { return amount.times(perCent).dividedBy(100); }

Money Times(Money amount, long long n) { return amount.times(Money::fromUnits(n)); }

}  // namespace tarvi::operations::rules
