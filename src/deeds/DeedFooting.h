// What an act on one deed stands on, read again at the start of the act's own transaction
// (see statements/Footing.h): the agent, the deed's statement, the deed's header, its lines.
#pragma once

#include "common/Keys.h"
#include "db/DeedRecords.h"
#include "deeds/OperationTotals.h"
#include "statements/Footing.h"

namespace tarvi::deeds {

struct DeedFooting {
    statements::Lack lack = statements::Lack::Unreadable;
    bool headerFound = false;
    db::PercabeRecord header;  // as stored now, when found
    StoredLines lines;         // read only for kNeedDeedLines or kNeedPerception

    bool ok() const { return lack == statements::Lack::None; }
    db::RecordOutcome outcome() const { return statements::OutcomeOfLack(lack); }
};

// Reads the deed's header (and, when needed, its lines) and checks `needs` in the order of the
// Need bits. The statement checked is the one the header belongs to; for a deed without header,
// `joining` (the statement it is about to be stored in) when given. The header is always read
// when it exists, whatever `needs` says, so the caller finds it in the answer.
DeedFooting CheckDeedFooting(db::Database& db, const DeedKey& deed, unsigned needs,
                             const StatementKey* joining = nullptr);

}  // namespace tarvi::deeds
