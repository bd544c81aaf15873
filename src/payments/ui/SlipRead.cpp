/*
 * Reads a deed's slip into `state` for the forms. A read fault is shown and answers false, leaving
 * `state` untouched.
 */
#include "payments/ui/SlipRead.h"

#include "db/ReadFault.h"

namespace tarvi::payments {

bool ReadSlipInto(Context& ctx, const DeedKey& deed, SlipState& state) {
    const SlipState stored = ReadSlipState(ctx, deed);
    switch (stored.outcome) {
    case db::RecordOutcome::Done:
        state = stored;
        return true;
    case db::RecordOutcome::NotFound:
        // A missing deed changes only the outcome field.
        state.outcome = db::RecordOutcome::NotFound;
        return true;
    default:
        db::ShowReadFault(ctx.db, ctx.dialogs, stored.fault);
        return false;
    }
}

}  // namespace tarvi::payments
