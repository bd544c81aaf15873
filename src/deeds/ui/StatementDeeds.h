// The deed headers of one statement, in deed-key order (protocol, number, year, bis,
// sequence), read through the statement's own index rather than the agent's whole history.
#pragma once

#include "common/Keys.h"
#include "db/Database.h"
#include "db/DeedRecords.h"

#include <vector>

namespace tarvi::deeds {

std::vector<db::PercabeRecord> StatementDeeds(db::Database& db, const StatementKey& statement);

}  // namespace tarvi::deeds
