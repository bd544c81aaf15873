// The texts both presentation reports compose from a statement's deeds.
#pragma once

#include "common/Keys.h"
#include "common/Money.h"
#include "db/DeedRecords.h"

#include <optional>
#include <string>

namespace tarvi::presentation {

// Annulled ("S") and in force (blank) by PCabAnula right-trimmed.
bool IsAnnulled(const db::PercabeRecord& deed);
bool IsInForce(const db::PercabeRecord& deed);

// "A-123-2024-0": protocol, number, year and bis, upper-cased.
std::string DeedText(const db::PercabeRecord& deed);

// The fixed-amount field of OPERA for a deed year: OperaImpFijo before 2015, OperaFijo2016 for
// 2015 and 2016, the year's own from 2017 to 2024, OperaFijo2024 after.
std::string FixedAmountField(int deedYear);

// How many grantors a perceived amount pays for: the amount with the line's exemption per cent
// taken back out, over the fixed amount, to the nearest whole number with a half to even, on
// the exact ten-thousandth counts (the tax of n grantors is n fixed amounts less the exemption).
// An exemption of 0 or less leaves the amount as it is. Nothing for a fixed amount of 0, an
// exemption of 100 or more (no tax is left to count by), or a count no 64-bit integer holds.
std::optional<std::int64_t> GrantorCount(Money perceived, Money fixedAmount, Money exemptPerCent = {});

// The first 60 characters of the description, trimmed; for a grantor count, "(n otorgante)"
// or "(n otorgantes)" right after it.
std::string OperationText(const std::string& description, std::optional<std::int64_t> grantors);
// Its two parts: the description, and the count's text (empty without a count).
std::string OperationDescription(const std::string& description);
std::string GrantorText(std::optional<std::int64_t> grantors);

}  // namespace tarvi::presentation
