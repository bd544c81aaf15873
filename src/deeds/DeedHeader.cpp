#include "deeds/DeedHeader.h"

#include "db/DeedKeyFields.h"
#include "db/DeedRecords.h"
#include "db/Recordset.h"
#include "deeds/DeedLines.h"
#include "deeds/NumberingRead.h"
#include "deeds/OperationTotals.h"
#include "statements/KeyValues.h"

namespace tarvi::deeds {

using db::RecordOutcome;
using db::Recordset;
using db::WriteResult;
using statements::DeedValues;
using statements::Trimmed;

HeaderInsert PGRABACABECERA(Context& ctx, const DeedKey& deedIn, int decAno, int decMes, int decSec) {
    HeaderInsert out;
    const DeedKey deed = Trimmed(deedIn);
    if (deed.agent.empty()) {
        out.outcome = RecordOutcome::NoAction;
        return out;
    }
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = RecordOutcome::Locked;
        return out;
    }
    Recordset rs(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (!rs.isOpen() || rs.addNew() != WriteResult::Done)
        return out;
    db::PercabeRecord r;
    db::SetDeedKey(r, deed);
    r.decAno = decAno;
    r.decMes = decMes;
    r.decSec = decSec;
    // Certificate, printed mark and slip fields stay unset: a new deed reads no certificate,
    // not printed, no slip and unpaid.
    db::PercabeMap().writeOnly(r, rs, {"MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis", "PCabEsSec",
                                       "DecAno", "DecMes", "DecSec"});
    const WriteResult w = rs.update();
    if (w == WriteResult::Duplicate) {
        // Another workstation took the number: the next free one, read while the write lock
        // is still held, so no two editors are offered it.
        out.proposedNumber = NextDeedNumber(ctx.db, deed.agent, deed.year, deed.protocol);
        out.outcome = RecordOutcome::Duplicate;
        return out;
    }
    if (w != WriteResult::Done) {
        out.outcome = db::OutcomeOf(w);
        return out;
    }
    out.outcome = tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;
    return out;
}

namespace {

HeaderUpdate updateHeader(Context& ctx, const DeedKey& deed, Date deedDate, std::int64_t payerCuit,
                          const std::string& payerName, int payerNumber, Money total, int deleteFlag) {
    HeaderUpdate out;
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = RecordOutcome::Locked;
        return out;
    }
    out.lines = CountDeedLines(ctx.db, deed);
    Recordset rs(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (out.lines < 0 || !rs.isOpen())
        return out;
    if (!rs.seek("=", DeedValues(deed))) {
        out.outcome = RecordOutcome::NotFound;
        return out;
    }
    WriteResult w = WriteResult::Done;
    if (out.lines > 0) {
        if (w = rs.edit(); w == WriteResult::Done) {
            db::PercabeRecord r;
            r.pCabAno = YearOfDeedDate(deedDate);
            r.pCabCantOper = out.lines;
            r.pCabFecGraba = ctx.today();
            r.pCabFecha = deedDate;
            r.pCabMes = MonthOfDeedDate(deedDate);
            r.pCabPadCuit = payerCuit;
            r.pCabPadNom = payerName;
            r.pCabPadNro = payerNumber;
            r.pCabTotalSel = total;
            // PCabAnula is not written: an annulled deed stays annulled.
            db::PercabeMap().writeOnly(r, rs, {"PCabAno", "PCabCantOper", "PCabFecGraba", "PCabFecha", "PCabMes",
                                               "PCabPadCuit", "PCabPadNom", "PCabPadNro", "PCabTotalSel"});
            w = rs.update();
        }
    } else if (deleteFlag == 1) {
        w = rs.remove();
        out.deleted = w == WriteResult::Done;
    } else {
        out.outcome = RecordOutcome::NoAction;
        return out;
    }
    if (w != WriteResult::Done) {
        out.deleted = false;
        out.outcome = db::OutcomeOf(w);
        return out;
    }
    if (!tx.commit()) {
        out.deleted = false;
        return out;
    }
    out.outcome = RecordOutcome::Done;
    return out;
}

}  // namespace

HeaderUpdate PACTUALCABECERA(Context& ctx, const DeedKey& deedIn, Date deedDate, std::int64_t payerCuit,
                             const std::string& payerName, int payerNumber, Money total, int deleteFlag) {
    const DeedKey deed = Trimmed(deedIn);
    if (deed.agent.empty()) {
        HeaderUpdate out;
        out.outcome = RecordOutcome::NoAction;
        return out;
    }
    HeaderUpdate out = updateHeader(ctx, deed, deedDate, payerCuit, payerName, payerNumber, total, deleteFlag);
    // Shown after the transaction ended, whatever happened to the header.
    if (out.lines == 0)
        ctx.dialogs.message("No tiene Operaciones Grabadas!", BoxIcon::Information);
    return out;
}

RecordOutcome PTRAEPERCE(Context& ctx, const DeedKey& deed, DeedHeaderValues& values) {
    Recordset rs(ctx.db, "PERCABE", "IPERCABE");
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    if (!rs.seek("=", DeedValues(Trimmed(deed)))) {
        rs.releaseReadLock();
        return RecordOutcome::NotFound;
    }
    values.date = rs.date("PCabFecha");
    values.payerCuit = rs.integer("PCabPadCuit");
    values.payerNumber = static_cast<int>(rs.integer("PCabPadNro"));
    values.payerName = rs.text("PCabPadNom");
    rs.releaseReadLock();
    return RecordOutcome::Done;
}

RecordOutcome RefreshDeedTotals(Context& ctx, const DeedKey& deedIn) {
    const DeedKey deed = Trimmed(deedIn);
    if (deed.agent.empty())
        return RecordOutcome::NoAction;
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return RecordOutcome::Locked;
    bool ok = false;
    const OperationTotals totals = TotalsOfDeed(ctx, deed, &ok);
    const int count = CountDeedLines(ctx.db, deed);
    Recordset rs(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (!ok || count < 0 || !rs.isOpen())
        return RecordOutcome::Failed;
    if (!rs.seek("=", DeedValues(deed)))
        return RecordOutcome::NotFound;
    if (const WriteResult w = rs.edit(); w != WriteResult::Done)
        return db::OutcomeOf(w);
    // The count as the header's save counts it (PDetNro above 0), the total as the list sums it.
    rs.setInt("PCabCantOper", count);
    rs.setMoney("PCabTotalSel", totals.Xtotal);
    if (const WriteResult w = rs.update(); w != WriteResult::Done)
        return db::OutcomeOf(w);
    return tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;
}

}  // namespace tarvi::deeds
