/*
 * Values one parcel: its reference valuation from the type, the fiscal valuation and the share,
 * exact and rounded once; the codes that need a price; and the base that is finally kept.
 */
#include "operations/ParcelValuation.h"
#include "common/WideInt.h"

#include "common/Format.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tarvi::operations {

namespace {
}  // namespace

bool IsPropertyType(const std::string& type) {
    const std::string t = TrimRight(type);
    return t == "R" || t == "U";
}

Money ReferenceValuation(const std::string& type, Money fiscalValuation, Money sharePerCent) {
    const std::string t = TrimRight(type);
    // Only trailing blanks are trimmed, so a lowercase or left-padded type gives k 0 and a
    // valuation of 0.
    const Wide k = t == "R" ? 3 : t == "U" ? 2 : 0;
    // raw(vf) x raw(share) carries 8 decimals; the per cent divides by 100 more.
    const Wide product = k * fiscalValuation.raw() * static_cast<Wide>(sharePerCent.raw());
    const Wide divisor = static_cast<Wide>(Money::kScale) * 100;
    // Rounds half away from zero. Example: "U", 1000.0000 at 50.0000 per cent gives a product of
    // 10^13 over 10^6, which is 1000.0000. A product of 1,500,000 gives q 1 and r 500,000; 2r
    // reaches the divisor, so q becomes 2.
    Wide q = product / divisor;
    const Wide r = product % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += product < 0 ? -1 : 1;
    return Money::fromRaw(static_cast<std::int64_t>(q));
}

bool PriceRequired(int operaNro) {
    // A linear search of the fixed list. Any code not in it, 0 and negative codes included, needs
    // no price.
    static constexpr std::array<int, 14> kCodes{13, 17, 19, 43, 46, 48, 90, 91, 93, 103, 104, 114, 116, 155};
    return std::find(kCodes.begin(), kCodes.end(), operaNro) != kCodes.end();
}

// Example: VIR 100 and price 80 give 100. With no price, a listed code such as 13 gives 0 and an
// unlisted code gives the VIR.
Money FinalBase(Money vir, Money price, int operaNro) {
    if (price > Money{})
        return std::max(vir, price);
    return PriceRequired(operaNro) ? Money{} : vir;
}

}  // namespace tarvi::operations
