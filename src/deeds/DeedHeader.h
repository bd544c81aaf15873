// A deed header's creation, its update from the deed's operation lines, and its read.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"
#include "db/Outcome.h"
#include "db/Value.h"
#include "statements/Footing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvi::deeds {

struct HeaderInsert {
    // Done (inserted open), Duplicate (the stored row untouched), Presented (the statement is
    // presented), Changed (the agent or the statement is gone: `lack` says which), Locked,
    // Failed, NoAction (empty agent).
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    statements::Lack lack = statements::Lack::None;
    // With Duplicate: the next free number of the key's protocol and year, read in the same
    // transaction (0 otherwise).
    long proposedNumber = 0;
};
// Inserts the open header: the six key fields and the statement, nothing else; only for an agent
// and into a statement that are stored, the statement not presented.
HeaderInsert PGRABACABECERA(Context& ctx, const DeedKey& deed, int decAno, int decMes, int decSec);

struct DeedHeaderValues {
    Date date;                // PCabFecha
    std::int64_t payerCuit = 0;  // PCabPadCuit
    int payerNumber = 0;      // PCabPadNro
    std::string payerName;    // PCabPadNom
    // PCabFecha, PCabPadCuit, PCabPadNom, PCabPadNro and PCabAnula as stored when read: what a
    // later save compares under the lock (see PACTUALCABECERA).
    std::vector<db::Value> asStored;
    // The header as "&Agregar" inserted it, never saved nor annulled since (db/NeverSavedDeed.h).
    bool neverSaved = false;
    // The header was annulled when read: its save keeps it so; one annulled since is refused.
    bool annulled = false;
};

struct HeaderUpdate {
    // Done: updated (lines > 0) or deleted (no lines, delete flag 1); NoAction: no lines and
    // the header kept, or an empty agent; NotFound: no header (nothing written); Changed: the
    // header no longer holds what the caller read, or its agent or statement is gone, or it was
    // annulled since it was read live; Presented: its statement is presented; Locked, Failed:
    // nothing changed.
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    // What was found missing at the start (None when the save stood on what it needs).
    statements::Lack lack = statements::Lack::None;
    int lines = -1;        // the deed's lines with PDetNro > 0; -1 when they were not counted
    Money total;           // the perceived total written, summed from the stored lines
    bool deleted = false;  // the header was deleted
    bool annulled = false;          // the header is annulled (PCabAnula "S")
    bool holdsCertificate = false;  // the header holds a certificate number (PCabAnoCons not 0)
    // The header was to be deleted but its slip is paid: kept (NoAction), what was paid counts.
    long keptPaidSlip = 0;
};
// Rewrites date, month, year, recording date and payer from the caller's values, and the count
// and perceived total from the deed's lines as stored now, in one transaction; without lines
// says "No tiene Operaciones Grabadas!" (after the transaction ends) and deletes the header only
// with deleteFlag 1, and never while its slip is paid (the message then says so). With `asRead`,
// the header must still hold what was read then (another workstation's later save is never
// overwritten): Changed otherwise, nothing written. The agent and the statement must be stored,
// the statement open, the header stored, and live unless `asRead` found it annulled: `lack`
// then says what was missing, nothing written.
HeaderUpdate PACTUALCABECERA(Context& ctx, const DeedKey& deed, Date deedDate, std::int64_t payerCuit,
                             const std::string& payerName, int payerNumber, int deleteFlag,
                             const DeedHeaderValues* asRead = nullptr);

// Done when the header was found (values written), NotFound (values untouched), Failed.
db::RecordOutcome PTRAEPERCE(Context& ctx, const DeedKey& deed, DeedHeaderValues& values);

// Rewrites only PCabCantOper and PCabTotalSel from the deed's lines (the operations totals),
// for a deed whose agent and statement are stored, the statement not presented: Done, NotFound
// (no header), Presented, Changed (agent or statement gone), Locked, Failed (also when a line
// could not be read: nothing written), NoAction (empty agent). `lack`, when given, says what
// was missing.
db::RecordOutcome RefreshDeedTotals(Context& ctx, const DeedKey& deed, statements::Lack* lack = nullptr);

// The same rewrite inside the caller's transaction, for an act that read what it stands on at
// its own start: Done, NotFound (no header), Locked, Failed (a line could not be read).
db::RecordOutcome RewriteDeedTotals(Context& ctx, const DeedKey& deed);

}  // namespace tarvi::deeds
