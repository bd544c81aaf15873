#include "deeds/DeedDeletion.h"

#include "db/Recordset.h"
#include "deeds/DeedFooting.h"
#include "deeds/DeedHeader.h"
#include "deeds/ParcelGroups.h"
#include "statements/KeyValues.h"

#include <optional>

namespace tarvi::deeds {

using db::RecordOutcome;
using db::Recordset;
using db::Value;
using db::WriteResult;
using statements::DeedValues;
using statements::Trimmed;

DeedRows PELIMINAESCRITURA(Context& ctx, const DeedKey& deedIn) {
    DeedRows out;
    const DeedKey deed = Trimmed(deedIn);
    if (deed.agent.empty()) {
        out.outcome = RecordOutcome::NoAction;
        return out;
    }
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = db::OutcomeOf(tx.beginFailure());
        return out;
    }
    if (const RecordOutcome open = deeds::CheckDeedFooting(ctx.db, deed, statements::kNeedOpenStatement).outcome(); open != RecordOutcome::Done) {
        out.outcome = open;
        return out;
    }
    Recordset lines(ctx.db, "PERDETA", "IPERDETA1", Recordset::Mode::ReadWrite);
    Recordset header(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (!lines.isOpen() || !header.isOpen())
        return out;
    const auto key = DeedValues(deed);
    // A paid slip is money the statement must count: the whole deed stays, to be annulled.
    // Read under the write lock, so a payment another workstation just stored is seen.
    if (header.seek("=", key) && !header.date("PCabBolFPago").isEmpty()) {
        out.keptPaidSlip = static_cast<long>(header.integer("PCabBoleta"));
        out.outcome = RecordOutcome::NoAction;
        return out;
    }
    if (header.readFailed())
        return FailedRows(header.readFailure());
    // Lines, then the header, then the groups with their parcels; the certificates stay.
    if (lines.seek("=", key)) {
        for (; !lines.eof() && lines.keyMatches(key); lines.moveNext()) {
            if (lines.integer("PDetNro") <= 0)
                continue;
            if (const WriteResult w = lines.remove(); w != WriteResult::Done)
                return FailedRows(w);
            ++out.lines;
        }
    }
    // A line the walk could not read would be left behind without its header.
    if (lines.readFailed())
        return FailedRows(lines.readFailure());
    if (header.seek("=", key)) {
        if (const WriteResult w = header.remove(); w != WriteResult::Done)
            return FailedRows(w);
        ++out.headers;
    } else if (header.readFailed()) {
        return FailedRows(header.readFailure());
    }
    if (const WriteResult w = DeleteParcelGroups(ctx.db, deed, std::nullopt, out); w != WriteResult::Done)
        return FailedRows(w);
    if (!tx.commit())
        return FailedRows(tx.commitFailure());
    out.outcome = out.lines + out.headers + out.groups + out.parcels > 0 ? RecordOutcome::Done : RecordOutcome::NotFound;
    return out;
}

DeedRows PELIMINADETALLE(Context& ctx, const DeedKey& deedIn, int lineNumber) {
    DeedRows out;
    const DeedKey deed = Trimmed(deedIn);
    if (deed.agent.empty()) {
        out.outcome = RecordOutcome::NoAction;
        return out;
    }
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = db::OutcomeOf(tx.beginFailure());
        return out;
    }
    // The deed's header is rewritten below: it, its agent and its open statement must stand.
    if (const DeedFooting footing = CheckDeedFooting(
            ctx.db, deed, statements::kNeedAgent | statements::kNeedOpenStatement | statements::kNeedDeed);
        !footing.ok())
        return LackingRows(footing.lack);
    Recordset line(ctx.db, "PERDETA", "IPERDETA", Recordset::Mode::ReadWrite);
    Recordset others(ctx.db, "PERDETA", "IPERDETA1");
    if (!line.isOpen() || !others.isOpen())
        return out;
    const std::vector<Value> lineKey = statements::NumberAndDeedValues(lineNumber, deed);
    // A number that is no line of the deed deletes nothing at all.
    if (!line.seek("=", lineKey)) {
        if (line.readFailed())
            return FailedRows(line.readFailure());
        out.outcome = RecordOutcome::NotFound;
        return out;
    }
    const int code = static_cast<int>(line.integer("PDetOperaNro"));
    if (const WriteResult w = line.remove(); w != WriteResult::Done)
        return FailedRows(w);
    ++out.lines;
    // A line's save makes it the owner of the groups it took: they go with it. Groups that no
    // line owns (stored before lines owned their groups) stay while another line of the deed
    // has their code, and go with the last of them, as do any groups of a code no line has.
    bool codeStillUsed = false;
    const auto key = DeedValues(deed);
    if (others.seek("=", key))
        for (; !others.eof() && others.keyMatches(key) && !codeStillUsed; others.moveNext())
            codeStillUsed = others.integer("PDetOperaNro") == code;
    if (others.readFailed())
        return FailedRows(others.readFailure());
    others.releaseReadLock();
    const std::optional<int> owner = codeStillUsed ? std::optional<int>(lineNumber) : std::nullopt;
    if (!codeStillUsed || lineNumber > 0)
        if (const WriteResult w = DeleteParcelGroups(ctx.db, deed, code, out, owner); w != WriteResult::Done)
            return FailedRows(w);
    // The header's count and total follow in the same commit: the file never holds a header
    // that still counts the deleted line, whatever becomes of the editor that deleted it.
    if (const RecordOutcome totals = RewriteDeedTotals(ctx, deed); totals != RecordOutcome::Done) {
        out = DeedRows{};
        out.outcome = totals == RecordOutcome::NotFound ? RecordOutcome::Failed : totals;
        return out;
    }
    if (!tx.commit())
        return FailedRows(tx.commitFailure());
    out.outcome = RecordOutcome::Done;
    return out;
}

}  // namespace tarvi::deeds
