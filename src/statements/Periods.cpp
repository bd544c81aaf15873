#include "statements/Periods.h"

#include "common/Format.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"
#include "statements/KeyValues.h"

namespace tarvi::statements {

using db::RecordOutcome;
using db::Recordset;

RecordOutcome PVALIDAPERIODO(Context& ctx, const StatementKey& key) {
    Recordset rs(ctx.db, "DECLARA", "IDECLARA");
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    const bool found = rs.seek("=", StatementValues(Trimmed(key)));
    // A statement that could not be read is neither there nor missing.
    if (!found && rs.readFailed())
        return db::ReadFailureOutcome(rs);
    rs.releaseReadLock();
    return found ? RecordOutcome::Done : RecordOutcome::NotFound;
}

NextSequence PBUSCAPERIODO(Context& ctx, const std::string& agent, int year, int month, int sequenceIn) {
    NextSequence out;
    Recordset rs(ctx.db, "DECLARA", "IDECLARA");
    if (!rs.isOpen())
        return out;
    int sequence = sequenceIn;
    const std::vector<db::Value> period{db::Value{TrimRight(agent)}, db::Value{std::int64_t{year}},
                                        db::Value{std::int64_t{month}}};
    // Ascending DecSec: the last row of the period holds the highest sequence.
    if (rs.seek("=", period)) {
        for (; !rs.eof() && rs.keyMatches(period); rs.moveNext()) {
            sequence = static_cast<int>(rs.integer("DecSec"));
            out.found = true;
        }
    }
    // A walk that stopped on an error has not seen the period's highest sequence.
    if (rs.readFailed()) {
        out.outcome = db::ReadFailureOutcome(rs);
        out.found = false;
        return out;
    }
    rs.releaseReadLock();
    out.sequence = sequence + 1;
    out.outcome = RecordOutcome::Done;
    return out;
}

RecordOutcome PGRABANUEVADDJJ(Context& ctx, const StatementKey& keyIn, Date dueDate, Lack* lack) {
    const StatementKey key = Trimmed(keyIn);
    if (key.agent.empty())
        return RecordOutcome::NoAction;
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return RecordOutcome::Locked;
    // A statement of an agent deleted meanwhile would be listed under no agent.
    const Lack missing = CheckStatementFooting(ctx.db, key, kNeedAgent);
    if (lack)
        *lack = missing;
    if (missing != Lack::None)
        return OutcomeOfLack(missing);
    Recordset rs(ctx.db, "DECLARA", "IDECLARA", Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    if (rs.addNew() != db::WriteResult::Done)
        return RecordOutcome::Failed;
    db::DeclaraRecord r;
    r.maeAgente = key.agent;
    r.decAno = key.year;
    r.decMes = key.month;
    r.decSec = key.sequence;
    r.decPeriodo = PeriodText(key.year, key.month, key.sequence);
    r.decPeriNro = static_cast<int>(PeriodNumber(key.year, key.month, key.sequence));
    r.decFecVenc = dueDate;
    // The totals and the presented flag stay unset until the statement is first recomputed.
    db::DeclaraMap().writeOnly(r, rs, {"MaeAgente", "DecAno", "DecMes", "DecSec", "DecPeriodo", "DecPeriNro",
                                       "DecFecVenc"});
    // A duplicate leaves the stored row as it is, also one another workstation created after
    // the period check: the insert runs against the unique index inside the write lock.
    if (const auto r2 = rs.update(); r2 != db::WriteResult::Done)
        return db::OutcomeOf(r2);
    return tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;
}

}  // namespace tarvi::statements
