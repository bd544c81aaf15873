// Money arithmetic: every rounding is explicit and happens once, on exact integers.
#include "common/Money.h"
#include "common/WideInt.h"

#include <cmath>
#include <limits>

namespace tarvi {
namespace {


constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The amount of v ten-thousandths, or the overflow amount when no 64-bit count holds it.
Money fit(Wide v) {
    if (v > kMax || v <= kMin) return Money::overflow();
    return Money::fromRaw(static_cast<std::int64_t>(v));
}

// numerator / denominator (denominator > 0), rounded half away from zero.
Wide divideRounded(Wide numerator, Wide denominator) {
    Wide q = numerator / denominator;
    Wide r = numerator % denominator;
    if (r < 0) r = -r;
    if (2 * r >= denominator) q += numerator < 0 ? -1 : 1;
    return q;
}

// 10^(4 - decimals): the step, in ten-thousandths, of a rounding to `decimals`.
// Zero when the step does not fit (the value then rounds to nothing).
std::int64_t stepFor(int decimals) {
    if (decimals >= 4) return 1;
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i) {
        if (step > kMax / 10) return 0;
        step *= 10;
    }
    return step;
}

}  // namespace

Money Money::fromDouble(double value) {
    if (!std::isfinite(value)) return Money{};
    const double scaled = std::round(value * static_cast<double>(kScale));  // half away from zero
    if (scaled >= 9.2e18 || scaled <= -9.2e18) return overflow();
    return fromRaw(static_cast<std::int64_t>(scaled));
}

bool Money::parse(const std::string& text, Money& out) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    std::size_t end = n;
    while (end > i && text[end - 1] == ' ') --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    Wide whole = 0;
    Wide fraction = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!seenPoint) {
                whole = whole * 10 + (c - '0');
                if (whole > Wide(kMax) / kScale + 1) return false;
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + (c - '0');
                ++fractionDigits;
            }
        } else {
            return false;
        }
    }
    if (!anyDigit) return false;
    for (; fractionDigits < 4; ++fractionDigits) fraction *= 10;
    Wide raw = whole * kScale + fraction;
    if (negative) raw = -raw;
    if (raw > kMax || raw <= kMin) return false;  // the lowest count is the overflow amount
    out = fromRaw(static_cast<std::int64_t>(raw));
    return true;
}

Money Money::times(Money factor) const {
    if (overflowed() || factor.overflowed()) return overflow();
    return fit(divideRounded(Wide(raw_) * factor.raw_, kScale));
}

Money Money::dividedBy(std::int64_t divisor) const {
    if (overflowed()) return overflow();
    if (divisor == 0) return Money{};  // no amount is owed on nothing: callers check before dividing
    Wide num = raw_;
    Wide den = divisor;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return fit(divideRounded(num, den));
}

Money RoundHalfUp(Money value, int decimals) {
    if (value.overflowed()) return value;
    const std::int64_t step = stepFor(decimals);
    if (step == 0) return Money{};
    if (step == 1) return value;
    return fit(divideRounded(value.raw(), step) * step);
}

Money Truncate(Money value, int decimals) {
    if (value.overflowed()) return value;
    const std::int64_t step = stepFor(decimals);
    if (step == 0) return Money{};
    return Money::fromRaw(value.raw() / step * step);
}

}  // namespace tarvi
