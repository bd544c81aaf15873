/*
 * Implements the one-row writes on a single helper. It opens the table for writing, begins a
 * transaction, seeks the full key when one is given and runs the caller's write step. It commits
 * only when that step returns Done.
 */
#include "db/RowWrite.h"

namespace tarvi::db {

namespace {

// Opens the table, takes the transaction, positions (or not) and runs `write`; the outcome is
// Done only once the commit succeeded.
template <typename Write>
RecordOutcome inTransaction(Context& ctx, const char* table, const char* index, const std::vector<Value>* key,
                            Write write) {
    Recordset rs(ctx.db, table, index, Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    Transaction tx(ctx.db);
    if (!tx.ok())
        return OutcomeOf(tx.beginFailure());
    // A null key means an insert, so no row is sought.
    if (key && !rs.seek("=", *key))
        return RecordOutcome::NotFound;
    // A failed step has its pending edit dropped, and returning without commit leaves nothing
    // written.
    if (WriteResult r = write(rs); r != WriteResult::Done) {
        if (rs.editing())
            rs.cancelUpdate();
        return OutcomeOf(r);
    }
    return tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;
}

}  // namespace

RecordOutcome InsertRow(Context& ctx, const char* table, const char* index, const RowFiller& fill) {
    return inTransaction(ctx, table, index, nullptr, [&](Recordset& rs) {
        if (WriteResult r = rs.addNew(); r != WriteResult::Done)
            return r;
        fill(rs);
        return rs.update();
    });
}

RecordOutcome UpdateRow(Context& ctx, const char* table, const char* index, const std::vector<Value>& key,
                        const RowFiller& fill) {
    return inTransaction(ctx, table, index, &key, [&](Recordset& rs) {
        // LockForEdit waits on a busy file up to the connection's busy timeout, then reports
        // Locked.
        if (WriteResult r = LockForEdit(rs); r != WriteResult::Done)
            return r;
        fill(rs);
        return rs.update();
    });
}

RecordOutcome DeleteRow(Context& ctx, const char* table, const char* index, const std::vector<Value>& key) {
    return inTransaction(ctx, table, index, &key, [](Recordset& rs) { return rs.remove(); });
}

}  // namespace tarvi::db
