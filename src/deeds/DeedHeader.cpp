#include "deeds/DeedHeader.h"

#include "common/Format.h"
#include "db/DeedKeyFields.h"
#include "db/DeedRecords.h"
#include "db/NeverSavedDeed.h"
#include "db/Recordset.h"
#include "db/RowEditor.h"
#include "db/SlipAmount.h"
#include "deeds/DeedFooting.h"
#include "deeds/DeedLines.h"
#include "deeds/DeedRows.h"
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
        out.outcome = db::OutcomeOf(tx.beginFailure());
        return out;
    }
    // An agent or a statement deleted meanwhile, or a statement presented meanwhile, takes no
    // new deed: a deed stored there would be counted and filed by no statement.
    out.lack = statements::CheckStatementFooting(ctx.db, {deed.agent, decAno, decMes, decSec},
                                                 statements::kNeedAgent | statements::kNeedOpenStatement);
    if (out.lack != statements::Lack::None) {
        out.outcome = statements::OutcomeOfLack(out.lack);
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
    out.outcome = db::CommitOutcome(tx);
    return out;
}

namespace {

// The header fields the modify editor shows and a later save compares with what it read.
const std::vector<std::string>& ComparedFields() {
    static const std::vector<std::string> fields{"PCabFecha", "PCabPadCuit", "PCabPadNom", "PCabPadNro", "PCabAnula"};
    return fields;
}

HeaderUpdate updateHeader(Context& ctx, const DeedKey& deed, Date deedDate, std::int64_t payerCuit,
                          const std::string& payerName, int payerNumber, int deleteFlag,
                          const DeedHeaderValues* asRead) {
    HeaderUpdate out;
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = db::OutcomeOf(tx.beginFailure());
        return out;
    }
    // The agent, the statement open, the header stored; and live, unless the editor read it
    // annulled: an annulment made elsewhere meanwhile is never saved over.
    unsigned needs = statements::kNeedAgent | statements::kNeedOpenStatement | statements::kNeedDeed;
    if (!asRead || !asRead->annulled)
        needs |= statements::kNeedLiveDeed;
    if (const DeedFooting footing = CheckDeedFooting(ctx.db, deed, needs); !footing.ok()) {
        out.lack = footing.lack;
        out.outcome = footing.outcome();
        return out;
    }
    // Count and total as the lines are stored now, under the lock: a line another workstation
    // added since the editor loaded its list is in both.
    const StoredLines lines = ReadStoredLines(ctx.db, deed);
    Recordset rs(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (!lines.ok || !rs.isOpen())
        return out;
    out.lines = lines.numbered;
    if (!rs.seek("=", DeedValues(deed))) {
        out.lines = -1;
        out.outcome = RecordOutcome::Failed;  // found by the footing under this same lock
        return out;
    }
    if (asRead && !db::StillAsRead(rs, ComparedFields(), asRead->asStored)) {
        out.outcome = RecordOutcome::Changed;
        return out;
    }
    out.annulled = TrimRight(rs.text("PCabAnula")) == "S";
    out.holdsCertificate = rs.integer("PCabAnoCons") != 0;
    WriteResult w = WriteResult::Done;
    if (out.lines > 0) {
        if (w = rs.edit(); w == WriteResult::Done) {
            db::KeepPaidAmount(rs);
            db::PercabeRecord r;
            r.pCabAno = YearOfDeedDate(deedDate);
            r.pCabCantOper = out.lines;
            r.pCabFecGraba = ctx.today();
            r.pCabFecha = deedDate;
            r.pCabMes = MonthOfDeedDate(deedDate);
            r.pCabPadCuit = payerCuit;
            r.pCabPadNom = payerName;
            r.pCabPadNro = payerNumber;
            r.pCabTotalSel = lines.totals.Xtotal;
            // PCabAnula is not written: an annulled deed stays annulled.
            db::PercabeMap().writeOnly(r, rs, {"PCabAno", "PCabCantOper", "PCabFecGraba", "PCabFecha", "PCabMes",
                                               "PCabPadCuit", "PCabPadNom", "PCabPadNro", "PCabTotalSel"});
            w = rs.update();
        }
    } else if (deleteFlag == 1 && !rs.date("PCabBolFPago").isEmpty()) {
        // A paid slip is money the statement must count: the deed stays, to be annulled.
        out.keptPaidSlip = static_cast<long>(rs.integer("PCabBoleta"));
        out.outcome = RecordOutcome::NoAction;
        return out;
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
    out.outcome = db::CommitOutcome(tx);
    if (out.outcome != RecordOutcome::Done) {
        out.deleted = false;
        return out;
    }
    out.total = out.deleted ? Money{} : lines.totals.Xtotal;
    return out;
}

}  // namespace

HeaderUpdate PACTUALCABECERA(Context& ctx, const DeedKey& deedIn, Date deedDate, std::int64_t payerCuit,
                             const std::string& payerName, int payerNumber, int deleteFlag,
                             const DeedHeaderValues* asRead) {
    const DeedKey deed = Trimmed(deedIn);
    if (deed.agent.empty()) {
        HeaderUpdate out;
        out.outcome = RecordOutcome::NoAction;
        return out;
    }
    HeaderUpdate out = updateHeader(ctx, deed, deedDate, payerCuit, payerName, payerNumber, deleteFlag, asRead);
    // Said whatever happened to the header, but only when the lines were really counted and
    // the save was not refused; and only once every transaction holding the file has ended.
    const bool refused = out.outcome == RecordOutcome::Changed || out.outcome == RecordOutcome::Presented;
    if (out.lines == 0 && !refused)
        TellAfterWrite(ctx, out.keptPaidSlip == 0 ? std::string("No tiene Operaciones Grabadas!")
                                                  : "No tiene Operaciones Grabadas!\n" + KeptPaidText(out.keptPaidSlip),
                       BoxIcon::Information);
    return out;
}

RecordOutcome PTRAEPERCE(Context& ctx, const DeedKey& deed, DeedHeaderValues& values) {
    Recordset rs(ctx.db, "PERCABE", "IPERCABE");
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    if (!rs.seek("=", DeedValues(Trimmed(deed)))) {
        const bool failed = rs.readFailed();
        rs.releaseReadLock();
        return failed ? RecordOutcome::Failed : RecordOutcome::NotFound;
    }
    const db::PercabeRecord header = db::PercabeMap().read(rs);
    values.date = header.pCabFecha;
    values.payerCuit = header.pCabPadCuit;
    values.payerNumber = header.pCabPadNro;
    values.payerName = header.pCabPadNom;
    values.asStored.clear();
    for (const std::string& field : ComparedFields())
        values.asStored.push_back(rs.value(field));
    values.neverSaved = db::NeverSaved(header);
    values.annulled = TrimRight(header.pCabAnula) == "S";
    rs.releaseReadLock();
    return RecordOutcome::Done;
}

RecordOutcome RefreshDeedTotals(Context& ctx, const DeedKey& deedIn, statements::Lack* lack) {
    const DeedKey deed = Trimmed(deedIn);
    if (deed.agent.empty())
        return RecordOutcome::NoAction;
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return db::OutcomeOf(tx.beginFailure());
    const DeedFooting footing = CheckDeedFooting(
        ctx.db, deed, statements::kNeedAgent | statements::kNeedOpenStatement | statements::kNeedDeed);
    if (lack)
        *lack = footing.lack;
    if (!footing.ok())
        return footing.outcome();
    if (const RecordOutcome rewritten = RewriteDeedTotals(ctx, deed); rewritten != RecordOutcome::Done)
        return rewritten;
    return db::CommitOutcome(tx);
}

RecordOutcome RewriteDeedTotals(Context& ctx, const DeedKey& deedIn) {
    const DeedKey deed = Trimmed(deedIn);
    // Totals summed from a walk that stopped on an error would be written as the deed's.
    const StoredLines lines = ReadStoredLines(ctx.db, deed);
    Recordset rs(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (!lines.ok || !rs.isOpen())
        return RecordOutcome::Failed;
    if (!rs.seek("=", DeedValues(deed)))
        return rs.readFailed() ? RecordOutcome::Failed : RecordOutcome::NotFound;
    if (const WriteResult w = rs.edit(); w != WriteResult::Done)
        return db::OutcomeOf(w);
    db::KeepPaidAmount(rs);
    // The count as the header's save counts it (PDetNro above 0), the total as the list sums it.
    rs.setInt("PCabCantOper", lines.numbered);
    rs.setMoney("PCabTotalSel", lines.totals.Xtotal);
    return db::OutcomeOf(rs.update());
}

}  // namespace tarvi::deeds
