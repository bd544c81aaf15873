#include "statements/StatementUpkeep.h"

#include "db/BusyRefusal.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "statements/Footing.h"
#include "statements/KeyValues.h"

namespace tarvi::statements {

using db::RecordOutcome;
using db::Recordset;
using db::WriteResult;

namespace {

// The statement's deeds are reached through IPERCABE1, which begins with the statement. Done
// when it has one, NotFound when it has none, Locked or Failed when they could not be read (a
// statement whose deeds could not be read is not one without deeds).
RecordOutcome hasDeeds(Context& ctx, const StatementKey& key) {
    Recordset deeds(ctx.db, "PERCABE", "IPERCABE1");
    const bool found = deeds.seek("=", StatementValues(key));
    if (db::ReadFailedOn(deeds))
        return db::ReadFailureOutcome(deeds);
    return found ? RecordOutcome::Done : RecordOutcome::NotFound;
}

RecordOutcome deleteStatement(Context& ctx, const StatementKey& key, std::string& error) {
    // The deed test and the delete share one write transaction: a deed another workstation
    // registers meanwhile either comes before (and blocks) or waits until after.
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        error = ctx.db.lastError();
        return RecordOutcome::Locked;
    }
    if (const RecordOutcome deeds = hasDeeds(ctx, key); deeds != RecordOutcome::NotFound)
        return deeds == RecordOutcome::Done ? RecordOutcome::NoAction : deeds;
    Recordset rs(ctx.db, "DECLARA", "IDECLARA", Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    if (!rs.seek("=", StatementValues(key)))
        return rs.readFailed() ? db::ReadFailureOutcome(rs) : RecordOutcome::NotFound;
    if (const WriteResult r = rs.remove(); r != WriteResult::Done) {
        error = rs.lastError();
        return db::OutcomeOf(r);
    }
    if (!tx.commit()) {
        error = ctx.db.lastError();
        return RecordOutcome::Failed;
    }
    return RecordOutcome::Done;
}

}  // namespace

RecordOutcome PELIMINADDJJ(Context& ctx, const StatementKey& keyIn) {
    const StatementKey key = Trimmed(keyIn);
    if (key.agent.empty())
        return RecordOutcome::NoAction;
    std::string error;
    const RecordOutcome out = deleteStatement(ctx, key, error);
    // Messages only after the transaction ended: a waiting box must not hold the file.
    switch (out) {
    case RecordOutcome::Done:
        ctx.dialogs.message("Eliminada!", BoxIcon::Information);
        break;
    case RecordOutcome::NoAction:
        ctx.dialogs.message("Tiene Operaciones Cargadas. No puede Eliminar!", BoxIcon::Information);
        break;
    case RecordOutcome::NotFound:
        // Deleted meanwhile by another workstation: said, and the panel's reload shows it.
        TellLack(ctx.db, ctx.dialogs, Lack::StatementGone, {});
        break;
    case RecordOutcome::Locked:
        db::SayDataFileBusy(ctx.dialogs);
        break;
    default:
        if (ctx.db.readFailed()) {
            // Why it could not be read, and what to do about a damaged file, said once.
            db::TellReadFailure(ctx.db, ctx.dialogs, "No se pudo eliminar la Declaración: no se eliminó ningún dato.");
            break;
        }
        db::LogEngineError("eliminar la Declaración", error);
        ctx.dialogs.message("No se pudo eliminar la Declaración: no se eliminó ningún dato.", BoxIcon::Information);
        break;
    }
    return out;
}

RecordOutcome PMARCAPRESEN(Context& ctx, const StatementKey& keyIn) {
    const StatementKey key = Trimmed(keyIn);
    if (key.agent.empty())
        return RecordOutcome::NoAction;
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return RecordOutcome::Locked;
    Recordset rs(ctx.db, "DECLARA", "IDECLARA", Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    if (!rs.seek("=", StatementValues(key)))
        return rs.readFailed() ? db::ReadFailureOutcome(rs) : RecordOutcome::NotFound;
    if (const WriteResult r = rs.edit(); r != WriteResult::Done)
        return db::OutcomeOf(r);
    rs.setInt("DecPresentada", rs.integer("DecPresentada") == 1 ? 0 : 1);
    if (const WriteResult r = rs.update(); r != WriteResult::Done)
        return db::OutcomeOf(r);
    return tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;
}

UnpaidSlipCheck PCHEQUEAPAGOS(Context& ctx, const StatementKey& keyIn) {
    UnpaidSlipCheck out;
    const StatementKey key = Trimmed(keyIn);
    Recordset rs(ctx.db, "PERCABE", "IPERCABE1");
    const auto values = StatementValues(key);
    if (rs.seek("=", values)) {
        for (; !rs.eof() && rs.keyMatches(values); rs.moveNext()) {
            if (rs.integer("PCabBoleta") > 0 && rs.date("PCabBolFPago").isEmpty()) {
                out.result = 1;
                break;
            }
        }
    }
    // A walk stopped by an error is no "no unpaid slip".
    if (db::ReadFailedOn(rs)) {
        out.outcome = db::ReadFailureOutcome(rs);
        out.result = 0;
        out.error = db::FirstReadFault({&rs});
        return out;
    }
    rs.releaseReadLock();
    out.outcome = RecordOutcome::Done;
    return out;
}

}  // namespace tarvi::statements
