/*
 * Recomputes a statement's stored totals just before its form is printed, and turns each outcome
 * that stops the printing into one message: a failed read, a busy data file, or a plain request to
 * try again.
 */
#include "presentation/FormFigures.h"

#include "db/BusyRefusal.h"
#include "db/ReadFault.h"
#include "statements/StatementTotals.h"

namespace tarvi::presentation {

namespace {
constexpr const char* kNotPrinted =
    "No se imprimió el formulario: no se pudieron recalcular los totales de la Declaración Jurada.";
}

bool BringFormFiguresUpToDate(Context& ctx, const StatementKey& key) {
    const db::RecordOutcome outcome = statements::PACTUALDECLARA(ctx, key);
    switch (outcome) {
    case db::RecordOutcome::Done:
    case db::RecordOutcome::NotFound:
    case db::RecordOutcome::NoAction:
        return true;
    default:
        break;
    }
    // A failed read is told first, whatever the outcome, so a Locked outcome seen after a failed
    // read is reported as the read failure.
    if (ctx.db.readFailed())
        db::TellReadFailure(ctx.db, ctx.dialogs, kNotPrinted);
    else if (outcome == db::RecordOutcome::Locked)
        db::SayDataFileBusy(ctx.dialogs);
    else
        ctx.dialogs.message(std::string(kNotPrinted) + " Intente nuevamente.", BoxIcon::Warning);
    return false;
}

}  // namespace tarvi::presentation
