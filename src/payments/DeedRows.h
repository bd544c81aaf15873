// Reaching one deed's rows: its key as seek values, and the messages of a numbering that
// could not be written.
#pragma once

#include "common/Keys.h"
#include "db/Outcome.h"
#include "db/Recordset.h"

#include <string>
#include <vector>

namespace tarvi::payments {

// The six DeedKey fields in IPERCABE order; `fields` fewer for a prefix (5: every sequence).
std::vector<db::Value> DeedKeyValues(const DeedKey& deed, int fields = 6);

// Why a write did not happen, for the end of a message ("los datos están en uso...").
std::string OutcomeReason(db::RecordOutcome outcome);

}  // namespace tarvi::payments
