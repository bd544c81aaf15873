// A certificate and an advance-payment slip print the deed header's count and total: they are
// printed only from a header that agrees with the deed's lines as stored. A line is stored or
// deleted at once with the header's count and total, so a saved header agrees but in a file
// left by a version that moved them only at the deed's save; the header "Agregar" inserted and
// never saved does not.
#pragma once

#include "common/Keys.h"
#include "db/DeedRecords.h"
#include "db/RecordMap.h"
#include "db/Recordset.h"

#include <string>
#include <vector>

namespace tarvi::payments {

// The fields of a line the check reads; a recordset on IPERDETA1 that reads at least these.
const db::FieldSubset& LineCheckFields();

// The deed's lines through `lines` (on IPERDETA1), with the fields `fields`, as far as the walk
// went: whether it was stopped by a read error, db::ReadFailedOn(lines) tells. Read it while
// the deed's header is still read (its recordset stands on the row): the file's shared lock
// keeps any other workstation's commit from coming between the two reads.
std::vector<db::PerdetaRecord> ReadLinesOfDeed(db::Recordset& lines, const DeedKey& deed,
                                               const db::FieldSubset& fields);

// True when the header was saved at least once, its PCabCantOper counts the lines numbered
// above 0, and its PCabTotalSel is what the perceived lines add up to (to the ten-thousandth),
// as the deed's save writes them.
bool HeaderAgreesWithLines(const db::PercabeRecord& header, const std::vector<db::PerdetaRecord>& lines);

// What a person is told when `what` ("la Constancia", "la Boleta") is not printed for that.
std::string DeedBeingChangedText(const std::string& what);

}  // namespace tarvi::payments
