// The deed headers of one monthly statement, as the register and the reports show them.
#pragma once

#include "common/Keys.h"
#include "db/DeedRecords.h"
#include "db/RecordMap.h"
#include "db/Recordset.h"

#include <vector>

namespace tarvi::db {

// The statement's deeds (DecAno, DecMes and DecSec equal to the key's) in the deed register's
// order: protocol letter, number, year, bis, sequence. Reached through the statement index
// IPERCABE1 of `percabe`, so the agent's other deeds are never read. With `fields`, only those
// of each deed are read (the key's among them) and the others stay empty. A walk stopped by an
// error answers what it read: the caller asks ReadFailedOn(percabe) before using it.
std::vector<PercabeRecord> ReadStatementDeeds(Recordset& percabe, const StatementKey& key,
                                              const FieldSubset* fields = nullptr);

}  // namespace tarvi::db
