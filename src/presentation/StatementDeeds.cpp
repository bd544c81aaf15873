#include "presentation/StatementDeeds.h"

#include "common/Format.h"
#include "common/Utf8.h"

#include <algorithm>

namespace tarvi::presentation {

bool IsAnnulled(const db::PercabeRecord& deed) {
    return TrimRight(deed.pCabAnula) == "S";
}

bool IsInForce(const db::PercabeRecord& deed) {
    return TrimRight(deed.pCabAnula).empty();
}

std::string DeedText(const db::PercabeRecord& deed) {
    return ToUpper(deed.pCabEsPro + "-" + Trim(FormatFixed(std::int64_t{deed.pCabEsNro}, 6, 0)) + "-" +
                   FormatFixed(std::int64_t{deed.pCabEsAno}, 4, 0) + "-" +
                   Trim(FormatFixed(std::int64_t{deed.pCabEsBis}, 3, 0)));
}

std::string FixedAmountField(int deedYear) {
    if (deedYear < 2015)
        return "OperaImpFijo";
    if (deedYear <= 2016)
        return "OperaFijo2016";
    return "OperaFijo" + std::to_string(std::min(deedYear, 2024));
}

std::optional<std::int64_t> GrantorCount(Money perceived, Money fixedAmount) {
    const std::int64_t d = fixedAmount.raw();
    if (d == 0)
        return std::nullopt;
    const std::int64_t n = perceived.raw();
    std::int64_t q = n / d;  // toward zero
    const std::int64_t r = n % d;
    if (r != 0) {
        // Compare the remainder's magnitude with half the divisor's, without overflow.
        const unsigned long long ar = r < 0 ? 0ULL - static_cast<unsigned long long>(r) : static_cast<unsigned long long>(r);
        const unsigned long long ad = d < 0 ? 0ULL - static_cast<unsigned long long>(d) : static_cast<unsigned long long>(d);
        const unsigned long long rest = ad - ar;
        const bool away = ar > rest || (ar == rest && q % 2 != 0);
        if (away)
            q += ((n < 0) != (d < 0)) ? -1 : 1;
    }
    return q;
}

std::string OperationText(const std::string& description, std::optional<std::int64_t> grantors) {
    std::string text = Trim(LeftChars(description, 60));
    if (grantors)
        text += "(" + Trim(FormatFixed(*grantors, 2, 0)) + (*grantors == 1 ? " otorgante)" : " otorgantes)");
    return text;
}

}  // namespace tarvi::presentation
