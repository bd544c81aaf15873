// The lines a certificate prints of a deed, read under the same read lock as its header.
#pragma once

#include "common/Keys.h"
#include "db/DeedRecords.h"
#include "db/RecordMap.h"
#include "db/Recordset.h"

#include <vector>

namespace tarvi::payments {

// The deed's lines through `lines` (on IPERDETA1), with the fields `fields`, as far as the walk
// went: whether it was stopped by a read error, db::ReadFailedOn(lines) tells. Read it while
// the deed's header is still read (its recordset stands on the row): the file's shared lock
// keeps any other workstation's commit from coming between the two reads.
std::vector<db::PerdetaRecord> ReadLinesOfDeed(db::Recordset& lines, const DeedKey& deed,
                                               const db::FieldSubset& fields);

}  // namespace tarvi::payments
