/*
 * Reads a statement's DecPresentada flag, directly or through a deed's header, to tell whether it
 * may still change. CheckDeedNotPresented finds the header in PERCABE and builds the statement key
 * from the deed's agent and its DecAno, DecMes and DecSec. It then releases its read lock and asks
 * CheckNotPresented.
 */
#include "statements/PresentedCheck.h"

#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "statements/KeyValues.h"

namespace tarvi::statements {

db::RecordOutcome CheckNotPresented(db::Database& db, const StatementKey& statement) {
    db::Recordset rs(db, "DECLARA", "IDECLARA");
    if (!rs.isOpen())
        return db::RecordOutcome::Failed;
    if (!rs.seek("=", StatementValues(Trimmed(statement))))
        return rs.readFailed() ? db::ReadFailureOutcome(rs) : db::RecordOutcome::Done;
    const bool presented = rs.integer("DecPresentada") == 1;
    rs.releaseReadLock();
    return presented ? db::RecordOutcome::Presented : db::RecordOutcome::Done;
}

db::RecordOutcome CheckDeedNotPresented(db::Database& db, const DeedKey& deed, const StatementKey* joining) {
    const DeedKey key = Trimmed(deed);
    db::Recordset rs(db, "PERCABE", "IPERCABE");
    if (!rs.isOpen())
        return db::RecordOutcome::Failed;
    if (!rs.seek("=", DeedValues(key))) {
        if (rs.readFailed())
            return db::ReadFailureOutcome(rs);
        return joining ? CheckNotPresented(db, *joining) : db::RecordOutcome::Done;
    }
    const StatementKey statement{key.agent, static_cast<int>(rs.integer("DecAno")),
                                 static_cast<int>(rs.integer("DecMes")), static_cast<int>(rs.integer("DecSec"))};
    rs.releaseReadLock();
    return CheckNotPresented(db, statement);
}

}  // namespace tarvi::statements
