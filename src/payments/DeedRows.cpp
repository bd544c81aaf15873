/*
 * Builds a deed's key as seek values and words the notice for a numbering that was not written.
 * NotWrittenMessage picks the text by outcome: a stopped read first, then a presented statement, a
 * busy file, and otherwise `what` with a reason from Reason. TellNotWritten shows that text,
 * except for Locked, which goes straight to the shared busy-file notice.
 */
#include "payments/DeedRows.h"

#include "db/BusyRefusal.h"
#include "db/Database.h"
#include "db/ReadFault.h"

namespace tarvi::payments {

std::vector<db::Value> DeedKeyValues(const DeedKey& deed, int fields) {
    std::vector<db::Value> values{db::Value{deed.agent}, db::Value{deed.protocol},
                                  db::Value{std::int64_t{deed.number}}, db::Value{std::int64_t{deed.year}},
                                  db::Value{std::int64_t{deed.bis}}, db::Value{std::int64_t{deed.sequence}}};
    // Keeps only the first `fields` values; 5 drops the sequence, so a seek walks every sequence
    // of the deed.
    values.resize(static_cast<std::size_t>(fields));
    return values;
}

namespace {

std::string Reason(db::RecordOutcome outcome) {
    switch (outcome) {
    case db::RecordOutcome::NotFound: return "no se encontró la escritura.";
    case db::RecordOutcome::Duplicate: return "el número ya fue tomado por otro usuario. Intente nuevamente.";
    // Any outcome not named above reads as a store error.
    default: return "error al grabar en la base de datos.";
    }
}

}  // namespace

std::string NotWrittenMessage(db::Database& db, const std::string& what, db::RecordOutcome outcome) {
    // Checked before the other outcomes, so a walk cut short by a read error is never told as "no
    // se encontró".
    if (db::StoppedOnFailedRead(db, outcome)) {
        std::string text = db::ReadFailureText(db, what);
        // Marks the failure as told, so it is not said again.
        db.readFailureTold();
        return text;
    }
    if (outcome == db::RecordOutcome::Presented)
        return db::kMsgStatementPresented;
    if (outcome == db::RecordOutcome::Locked)
        return db::DataFileBusyMessage();  // says itself that nothing was written
    return what + ": " + Reason(outcome);
}

void TellNotWritten(Context& ctx, const std::string& what, db::RecordOutcome outcome) {
    if (outcome == db::RecordOutcome::Locked)
        db::SayDataFileBusyAfterWrite(ctx);
    else
        TellAfterWrite(ctx, NotWrittenMessage(ctx.db, what, outcome),
                       outcome == db::RecordOutcome::Presented ? BoxIcon::Information : BoxIcon::Critical);
}

}  // namespace tarvi::payments
