// A deed header's creation, its update from the deed's operation lines, and its read.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"
#include "db/Outcome.h"

#include <cstdint>
#include <string>

namespace tarvi::deeds {

struct HeaderInsert {
    // Done (inserted open), Duplicate (the stored row untouched), Locked, Failed, NoAction
    // (empty agent).
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    // With Duplicate: the next free number of the key's protocol and year, read in the same
    // transaction (0 otherwise).
    long proposedNumber = 0;
};
// Inserts the open header: the six key fields and the statement, nothing else.
HeaderInsert PGRABACABECERA(Context& ctx, const DeedKey& deed, int decAno, int decMes, int decSec);

struct HeaderUpdate {
    // Done: updated (lines > 0) or deleted (no lines, delete flag 1); NoAction: no lines and
    // the header kept; NotFound: no header (nothing written); Locked, Failed (nothing
    // changed); NoAction also for an empty agent.
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    int lines = 0;         // the deed's lines with PDetNro > 0
    bool deleted = false;  // the header was deleted
};
// Rewrites date, month, year, recording date, payer, count and total from the caller's values
// and the deed's lines; without lines shows "No tiene Operaciones Grabadas!" and deletes the
// header only with deleteFlag 1.
HeaderUpdate PACTUALCABECERA(Context& ctx, const DeedKey& deed, Date deedDate, std::int64_t payerCuit,
                             const std::string& payerName, int payerNumber, Money total, int deleteFlag);

struct DeedHeaderValues {
    Date date;                // PCabFecha
    std::int64_t payerCuit = 0;  // PCabPadCuit
    int payerNumber = 0;      // PCabPadNro
    std::string payerName;    // PCabPadNom
};
// Done when the header was found (values written), NotFound (values untouched), Failed.
db::RecordOutcome PTRAEPERCE(Context& ctx, const DeedKey& deed, DeedHeaderValues& values);

// Rewrites only PCabCantOper and PCabTotalSel from the deed's lines (the operations totals):
// Done, NotFound (no header), Locked, Failed, NoAction (empty agent).
db::RecordOutcome RefreshDeedTotals(Context& ctx, const DeedKey& deed);

}  // namespace tarvi::deeds
