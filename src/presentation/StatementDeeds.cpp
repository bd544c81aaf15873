/*
 * Derives the deed texts the presentation reports print: the annulled and in-force tests on the
 * trimmed mark, the deed's key text, the OPERA field for a deed year, and the grantor count that
 * GrantorText words and OperationText appends to the shortened description.
 */
#include "presentation/StatementDeeds.h"
#include "common/WideInt.h"

#include "common/Format.h"
#include "common/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace tarvi::presentation {

// A mark other than "S" or blank after trimming makes a deed neither annulled nor in force.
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
    // 2020 gives "OperaFijo2020"; 2031 gives "OperaFijo2024".
    return "OperaFijo" + std::to_string(std::min(deedYear, 2024));
}

std::optional<std::int64_t> GrantorCount(Money perceived, Money fixedAmount, Money exemptPerCent) {
    // perceived / (fixed x (1 - p / 100)), with p in ten-thousandths of a per cent: both sides
    // times 100 x 10000, so every term is a whole count.
    constexpr Wide kHundredPerCent = 100 * Money::kScale;
    // A negative exemption counts as none.
    const Wide kept = kHundredPerCent - std::max<std::int64_t>(exemptPerCent.raw(), 0);
    const Wide n = Wide{perceived.raw()} * kHundredPerCent;
    const Wide d = Wide{fixedAmount.raw()} * kept;
    if (d == 0 || kept <= 0)
        return std::nullopt;
    Wide q = n / d;  // toward zero
    const Wide r = n % d;
    if (r != 0) {
        const Wide ar = r < 0 ? -r : r;
        const Wide ad = d < 0 ? -d : d;
        // Half to even on the remainder: a ratio of 1.5 gives 2, while one of 2.5 stays 2.
        const bool away = ar > ad - ar || (ar == ad - ar && q % 2 != 0);
        if (away)
            q += ((n < 0) != (d < 0)) ? -1 : 1;
    }
    if (q > INT64_MAX || q < INT64_MIN)
        return std::nullopt;
    return static_cast<std::int64_t>(q);
}

std::string OperationDescription(const std::string& description) {
    return Trim(LeftChars(description, 60));
}

std::string GrantorText(std::optional<std::int64_t> grantors) {
    if (!grantors)
        return {};
    // Only a count of 1 takes the singular.
    return "(" + Trim(FormatFixed(*grantors, 2, 0)) + (*grantors == 1 ? " otorgante)" : " otorgantes)");
}

std::string OperationText(const std::string& description, std::optional<std::int64_t> grantors) {
    return OperationDescription(description) + GrantorText(grantors);
}

}  // namespace tarvi::presentation
