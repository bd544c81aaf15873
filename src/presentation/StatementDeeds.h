// The deeds of one monthly statement and the texts both presentation reports compose from them.
#pragma once

#include "common/Keys.h"
#include "common/Money.h"
#include "db/DeedRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvi::presentation {

// The statement's deeds (DecAno, DecMes and DecSec equal to the key's) in the deed register's
// order: protocol letter, number, year, bis, sequence. Reached through the statement index
// IPERCABE1 of `percabe`, so the agent's other deeds are never read. A read stopped by an
// error leaves its text in percabe.lastError().
std::vector<db::PercabeRecord> ReadStatementDeeds(db::Recordset& percabe, const StatementKey& key);
// The same with only `fields` of each deed read (the key's fields among them); the others empty.
std::vector<db::PercabeRecord> ReadStatementDeeds(db::Recordset& percabe, const StatementKey& key,
                                                  const db::FieldSubset& fields);

// Annulled ("S") and in force (blank) by PCabAnula right-trimmed.
bool IsAnnulled(const db::PercabeRecord& deed);
bool IsInForce(const db::PercabeRecord& deed);

// "A-123-2024-0": protocol, number, year and bis, upper-cased.
std::string DeedText(const db::PercabeRecord& deed);

// The fixed-amount field of OPERA for a deed year: OperaImpFijo before 2015, OperaFijo2016 for
// 2015 and 2016, the year's own from 2017 to 2024, OperaFijo2024 after.
std::string FixedAmountField(int deedYear);

// Perceived amount over fixed amount, to the nearest whole number with a half to even, on the
// exact ten-thousandth counts. Nothing for a fixed amount of 0.
std::optional<std::int64_t> GrantorCount(Money perceived, Money fixedAmount);

// The first 60 characters of the description, trimmed; for a grantor count, "(n otorgante)"
// or "(n otorgantes)" right after it.
std::string OperationText(const std::string& description, std::optional<std::int64_t> grantors);

}  // namespace tarvi::presentation
