#include "operations/OperationStore.h"

#include "deeds/DeedHeader.h"
#include "operations/Parcels.h"

namespace tarvi::operations {

LineWritten StoreOperation(Context& ctx, const NewOperationLine& line, const std::vector<int>& takenGroups) {
    // The procedures below run inside this transaction and defer to it.
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return {db::OutcomeOf(tx.beginFailure()), 0};
    // The line's writer reads again what the whole store stands on; nothing below repeats it.
    const LineWritten stored = PGRABADETALLE(ctx, line);
    if (stored.outcome != db::RecordOutcome::Done)
        return {stored.outcome, 0, stored.lack};
    if (!takenGroups.empty()) {
        std::vector<GroupTotal> groups;
        for (int g : takenGroups)
            groups.push_back({g, Money{}});
        const GroupsWritten confirmed = PGRABAINMUE(ctx, line.deed, line.operaNro, groups, 1, stored.number);
        if (confirmed.outcome != db::RecordOutcome::Done)
            return {confirmed.outcome, 0};
    }
    // The deed's count and total move with its lines in this same commit: no other workstation,
    // and no stop of this one before the editor's save, finds a header that disagrees with them.
    if (const db::RecordOutcome totals = deeds::RewriteDeedTotals(ctx, line.deed); totals != db::RecordOutcome::Done)
        return {totals == db::RecordOutcome::NotFound ? db::RecordOutcome::Failed : totals, 0};
    if (!tx.commit())
        return {db::IsBusyCode(ctx.db.lastErrorCode()) ? db::RecordOutcome::Locked : db::RecordOutcome::Failed, 0};
    return stored;
}

}  // namespace tarvi::operations
