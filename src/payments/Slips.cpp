#include "payments/Slips.h"

#include "common/Format.h"
#include "db/DeedRecords.h"
#include "db/ReadFault.h"
#include "db/SlipAmount.h"
#include "deeds/DeedFooting.h"
#include "payments/ActFooting.h"
#include "payments/DeedRows.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace tarvi::payments {

// What every refusal of this numbering says did not happen.
constexpr const char* kNotDrawn = "No se generó el Nro de Boleta";

using db::Recordset;
using db::RecordOutcome;
using db::WriteResult;

namespace {

// Finds the deed's header, locks it and writes the named fields of `values`, before the
// caller's commit. `complete` fills in what depends on the locked row itself, as another
// workstation may have left it; when it answers false nothing is written (NoAction).
RecordOutcome WriteHeader(Context& ctx, const DeedKey& deed, db::PercabeRecord values,
                          std::initializer_list<std::string_view> fields,
                          const std::function<bool(const Recordset&, db::PercabeRecord&)>& complete = {}) {
    Recordset header(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (!header.isOpen())
        return RecordOutcome::Failed;
    if (!header.seek("=", DeedKeyValues(deed)))
        return db::ReadFailedOn(header) ? db::ReadFailureOutcome(header) : RecordOutcome::NotFound;
    if (WriteResult r = db::LockForEdit(header); r != WriteResult::Done)
        return db::OutcomeOf(r);
    if (complete && !complete(header, values)) {
        header.cancelUpdate();
        return RecordOutcome::NoAction;
    }
    db::PercabeMap().writeOnly(values, header, fields);
    return db::OutcomeOf(header.update());
}

SlipState StateOf(const Recordset& header) {
    const db::PercabeRecord d = db::PercabeMap().read(header);
    SlipState state;
    state.outcome = RecordOutcome::Done;
    state.slip = d.pCabBoleta;
    state.paidOn = d.pCabBolFPago;
    state.amount = db::SlipAmount(d);
    state.recorded = d.pCabBolImporte;
    state.total = d.pCabTotalSel;
    state.annulled = TrimRight(d.pCabAnula) == "S";
    return state;
}

// The agent's highest slip number, `outcome` Done; a table that could not be read is no "none
// drawn yet": `outcome` then says Locked or Failed, and the number is 0.
long HighestSlip(Context& ctx, const std::string& agent, RecordOutcome& outcome) {
    const auto unread = [&outcome](const Recordset& rs) {
        outcome = db::ReadFailureOutcome(rs);
        return 0L;
    };
    long highest = 0;
    Recordset slips(ctx.db, "PERCABE", "IPERCABUSU2");
    if (slips.seek("=", {db::Value{agent}}))
        highest = static_cast<long>(slips.integer("PCabBoleta"));
    else if (db::ReadFailedOn(slips))
        return unread(slips);
    Recordset agents(ctx.db, "MAESTRO", "IMAESTRO");
    if (agents.seek("=", {db::Value{agent}}))
        highest = std::max(highest, static_cast<long>(agents.integer("MaeBolPago")));
    else if (db::ReadFailedOn(agents))
        return unread(agents);
    outcome = RecordOutcome::Done;
    return highest;
}

}  // namespace

SlipState ReadSlipState(Context& ctx, const DeedKey& deed) {
    Recordset header(ctx.db, "PERCABE", "IPERCABE");
    SlipState state;
    if (header.seek("=", DeedKeyValues(deed)))
        state = StateOf(header);
    else if (db::ReadFailedOn(header))
        state.fault = db::FirstReadFault({&header});
    else
        state.outcome = RecordOutcome::NotFound;
    header.releaseReadLock();
    return state;
}

SlipDraw PGENERABOLETA(Context& ctx, const DeedKey& deed) {
    SlipDraw out;
    statements::Lack lack = statements::Lack::None;
    {
        db::Transaction tx(ctx.db);
        // The panel saw the deed when it opened: a deed emptied, annulled or deleted elsewhere
        // since, or one never saved, gets no slip (it would ask 0.00, or for nothing).
        if (tx.ok())
            lack = deeds::CheckDeedFooting(ctx.db, deed, kNumberedDeed).lack;
        out.outcome = tx.ok() ? statements::OutcomeOfLack(lack) : db::OutcomeOf(tx.beginFailure());
        if (out.outcome == RecordOutcome::Done) {
            const long number = HighestSlip(ctx, deed.agent, out.outcome) + 1;
            db::PercabeRecord values;
            values.pCabBoleta = static_cast<int>(number);
            // Numbered meanwhile at another workstation: that slip may be paid at the bank.
            const auto unnumbered = [&out](const Recordset& header, db::PercabeRecord&) {
                out.held = static_cast<long>(header.integer("PCabBoleta"));
                return out.held == 0;
            };
            if (out.outcome == RecordOutcome::Done)
                out.outcome = WriteHeader(ctx, deed, values, {"PCabBoleta"}, unnumbered);
            if (out.outcome == RecordOutcome::NoAction) {
                out.outcome = RecordOutcome::Changed;
                return out;
            }
            // A commit kept waiting by another workstation's read is the file in use, not a fault.
            if (out.outcome == RecordOutcome::Done)
                out.outcome = db::CommitOutcome(tx);
            if (out.outcome == RecordOutcome::Done) {
                out.number = number;
                return out;
            }
        }
    }
    if (lack != statements::Lack::None) {
        TellLack(ctx, lack, std::string(kNotDrawn) + ".");
        return out;
    }
    TellNotWritten(ctx, kNotDrawn, out.outcome);
    return out;
}

RecordOutcome PGRABAPAGOBOLETA(Context& ctx, const DeedKey& deed, int liquidationYear, Date paymentDate,
                               long liquidationNumber, const SlipState& shown, SlipState* written) {
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return db::OutcomeOf(tx.beginFailure());
    // The deed and its statement as they stand now; a presented statement and a file held
    // elsewhere are the caller's to say, any other lack is said here once the write ended.
    if (const statements::Lack lack =
            deeds::CheckDeedFooting(ctx.db, deed, statements::kNeedOpenStatement | statements::kNeedDeed).lack;
        lack != statements::Lack::None) {
        const RecordOutcome outcome = statements::OutcomeOfLack(lack);
        if (outcome == RecordOutcome::Presented || outcome == RecordOutcome::Locked)
            return outcome;
        TellLack(ctx, lack, "No se grabaron los datos del pago.");
        return RecordOutcome::NoAction;
    }
    db::PercabeRecord values;
    values.pCabBolFPago = paymentDate;
    values.pCabBolALiq = liquidationYear;
    values.pCabBolNLiq = static_cast<int>(liquidationNumber);
    // The payment paid what the slip last printed asked; a slip paid with no print recorded
    // asked the deed's total. Lines added or deleted later change the deed's total and so the
    // deposit, never what was paid in advance. Read under the lock: a payment stored or a slip
    // printed again elsewhere since the person saw the amount is not overwritten, nor is a deed
    // made "Sin Efecto" meanwhile paid without a word.
    SlipState now;
    const auto paidAmount = [&shown, &now](const Recordset& header, db::PercabeRecord& v) {
        now = StateOf(header);
        v.pCabBolImporte = now.amount;
        return !now.paid() && now.amount == shown.amount && (shown.annulled || !now.annulled);
    };
    const RecordOutcome outcome = WriteHeader(ctx, deed, values,
                                              {"PCabBolFPago", "PCabBolALiq", "PCabBolNLiq", "PCabBolImporte"}, paidAmount);
    if (outcome == RecordOutcome::NoAction)
        return RecordOutcome::Changed;
    if (outcome != RecordOutcome::Done)
        return outcome;
    const RecordOutcome committed = db::CommitOutcome(tx);
    if (committed == RecordOutcome::Done && written)
        *written = now;
    return committed;
}

SlipState PGRABAIMPORTEBOLETA(Context& ctx, const DeedKey& deed, long slip, Money amount) {
    SlipState state;
    {
        db::Transaction tx(ctx.db);
        state.outcome = tx.ok() ? deeds::CheckDeedFooting(ctx.db, deed, statements::kNeedOpenStatement |
                                                                     statements::kNeedDeed).outcome()
                                : db::OutcomeOf(tx.beginFailure());
        if (state.outcome == RecordOutcome::Done) {
            db::PercabeRecord values;
            values.pCabBolImporte = amount;
            // Read again under the lock: a payment stored meanwhile keeps its amount, and a slip
            // drawn anew is not the one printed.
            const auto stillUnpaid = [slip, &state](const Recordset& header, db::PercabeRecord&) {
                state = StateOf(header);
                return !state.paid() && state.slip == slip;
            };
            state.outcome = WriteHeader(ctx, deed, values, {"PCabBolImporte"}, stillUnpaid);
            if (state.outcome == RecordOutcome::Done)
                state.outcome = db::CommitOutcome(tx);
            if (state.outcome == RecordOutcome::Done)
                state.amount = amount;
        }
    }
    if (state.outcome == RecordOutcome::Locked || state.outcome == RecordOutcome::Failed)
        TellNotWritten(ctx, "No se registró el importe de la Boleta impresa", state.outcome);
    return state;
}

}  // namespace tarvi::payments
