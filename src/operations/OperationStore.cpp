#include "operations/OperationStore.h"

#include "operations/Parcels.h"

namespace tarvi::operations {

LineWritten StoreOperation(Context& ctx, const NewOperationLine& line, const std::vector<int>& takenGroups) {
    // The procedures below run inside this transaction and defer to it.
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return {db::OutcomeOf(tx.beginFailure()), 0};
    const LineWritten stored = PGRABADETALLE(ctx, line);
    if (stored.outcome != db::RecordOutcome::Done)
        return {stored.outcome, 0};
    if (!takenGroups.empty()) {
        std::vector<GroupTotal> groups;
        for (int g : takenGroups)
            groups.push_back({g, Money{}});
        const GroupsWritten confirmed = PGRABAINMUE(ctx, line.deed, line.operaNro, groups, 1, stored.number);
        if (confirmed.outcome != db::RecordOutcome::Done)
            return {confirmed.outcome, 0};
    }
    if (!tx.commit())
        return {db::IsBusyCode(ctx.db.lastErrorCode()) ? db::RecordOutcome::Locked : db::RecordOutcome::Failed, 0};
    return stored;
}

}  // namespace tarvi::operations
