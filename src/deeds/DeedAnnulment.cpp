#include "deeds/DeedAnnulment.h"

#include "db/DeedKeyFields.h"
#include "db/DeedRecords.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "db/SlipAmount.h"
#include "deeds/DeedFooting.h"
#include "deeds/DeedLines.h"
#include "statements/KeyValues.h"

namespace tarvi::deeds {

using db::RecordOutcome;
using db::Recordset;
using db::WriteResult;
using statements::DeedValues;
using statements::Trimmed;

namespace {

struct Marks {
    int line;             // PDetAnula
    const char* header;   // PCabAnula
    int certificate;      // ConstaAnu
};

// Writes one field on every row of `rs` the deed key reaches (rows passing `take`). A seek or walk
// that stopped on an error gives its failure: rows it did not reach are not "none left".
template <class Take, class Set>
WriteResult markRows(Recordset& rs, const std::vector<db::Value>& key, int& count, Take take, Set set) {
    if (!rs.seek("=", key))
        return rs.readFailure();
    for (; !rs.eof() && rs.keyMatches(key); rs.moveNext()) {
        if (!take(rs))
            continue;
        if (const WriteResult w = rs.edit(); w != WriteResult::Done)
            return w;
        set(rs);
        if (const WriteResult w = rs.update(); w != WriteResult::Done)
            return w;
        ++count;
    }
    return rs.readFailure();
}

DeedRows mark(Context& ctx, const DeedKey& deedIn, const Marks& m) {
    DeedRows out;
    const DeedKey deed = Trimmed(deedIn);
    if (deed.agent.empty()) {
        out.outcome = RecordOutcome::NoAction;
        return out;
    }
    // Lines, header and certificates change together or not at all.
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = db::OutcomeOf(tx.beginFailure());
        return out;
    }
    // The deed as it stands now: one deleted meanwhile is not marked (nor its certificates).
    if (const DeedFooting footing = CheckDeedFooting(
            ctx.db, deed, statements::kNeedAgent | statements::kNeedOpenStatement | statements::kNeedDeed);
        !footing.ok())
        return LackingRows(footing.lack);
    Recordset lines(ctx.db, "PERDETA", "IPERDETA1", Recordset::Mode::ReadWrite);
    Recordset header(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    // The certificates whose deed columns name the deed, through the index that begins with them.
    Recordset certs(ctx.db, "CONSTANCIA", "ICONSTANCIA1", Recordset::Mode::ReadWrite);
    if (!lines.isOpen() || !header.isOpen() || !certs.isOpen())
        return out;
    const auto key = DeedValues(deed);
    WriteResult w = markRows(
        lines, key, out.lines, [](const Recordset& rs) { return rs.integer("PDetNro") > 0; },
        [&](Recordset& rs) { rs.setInt("PDetAnula", m.line); });
    if (w != WriteResult::Done)
        return FailedRows(w);
    w = markRows(
        header, key, out.headers, [](const Recordset&) { return true; },
        [&](Recordset& rs) { rs.setText("PCabAnula", m.header); });
    if (w != WriteResult::Done)
        return FailedRows(w);
    w = markRows(
        certs, key, out.certificates, [](const Recordset&) { return true; },
        [&](Recordset& rs) { rs.setInt("ConstaAnu", m.certificate); });
    if (w != WriteResult::Done)
        return FailedRows(w);
    if (!tx.commit())
        return FailedRows(tx.commitFailure());
    out.outcome = RecordOutcome::Done;
    return out;
}

}  // namespace

DeedRows PANULAESCRITURA(Context& ctx, const DeedKey& deed) { return mark(ctx, deed, {1, "S", 1}); }

// Re-activation clears the marks only: payer, total and the rest stay as the annulment left them.
DeedRows PACTIVAESCRITURA(Context& ctx, const DeedKey& deed) { return mark(ctx, deed, {0, "", 0}); }

RecordOutcome PGRABAESCANULADA(Context& ctx, const DeedKey& deedIn, Date deedDate, int decAno, int decMes,
                               int decSec, bool ownsHeader, statements::Lack* lack) {
    const DeedKey deed = Trimmed(deedIn);
    if (deed.agent.empty())
        return RecordOutcome::NoAction;
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return db::OutcomeOf(tx.beginFailure());
    // The header's own statement when it has one, else the statement it would be inserted into;
    // the editor's own header deleted meanwhile is not inserted again.
    const StatementKey joining{deed.agent, decAno, decMes, decSec};
    const DeedFooting footing =
        CheckDeedFooting(ctx.db, deed,
                         statements::kNeedAgent | statements::kNeedOpenStatement |
                             (ownsHeader ? statements::kNeedDeed : 0u),
                         &joining);
    if (lack)
        *lack = footing.lack;
    if (!footing.ok())
        return footing.outcome();
    const int count = CountDeedLines(ctx.db, deed);
    Recordset rs(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (count < 0 || !rs.isOpen())
        return RecordOutcome::Failed;
    db::PercabeRecord r;
    db::SetDeedKey(r, deed);
    r.decAno = decAno;
    r.decMes = decMes;
    r.decSec = decSec;
    r.pCabFecha = deedDate;
    r.pCabMes = MonthOfDeedDate(deedDate);
    r.pCabAno = YearOfDeedDate(deedDate);
    r.pCabCantOper = count;
    r.pCabAnula.assign(1, 'S');
    r.pCabFecGraba = ctx.today();
    WriteResult w;
    if (rs.seek("=", DeedValues(deed))) {
        // A header under this key that the editor did not write is another deed's: leave it.
        if (!ownsHeader)
            return RecordOutcome::Duplicate;
        if (w = rs.edit(); w != WriteResult::Done)
            return db::OutcomeOf(w);
        db::KeepPaidAmount(rs);
        // Payer and total cleared; the header's own statement fields stay.
        db::PercabeMap().writeOnly(r, rs, {"PCabAno", "PCabCantOper", "PCabFecGraba", "PCabFecha", "PCabMes",
                                           "PCabPadCuit", "PCabPadNom", "PCabPadNro", "PCabTotalSel", "PCabAnula"});
    } else if (rs.readFailed()) {
        return db::ReadFailureOutcome(rs);  // a header that could not be read is not missing
    } else {
        if (w = rs.addNew(); w != WriteResult::Done)
            return db::OutcomeOf(w);
        db::PercabeMap().writeOnly(r, rs, {"MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis",
                                           "PCabEsSec", "DecAno", "DecMes", "DecSec", "PCabFecha", "PCabMes",
                                           "PCabAno", "PCabCantOper", "PCabAnula", "PCabFecGraba"});
    }
    if (w = rs.update(); w != WriteResult::Done)
        return db::OutcomeOf(w);
    return db::CommitOutcome(tx);
}

}  // namespace tarvi::deeds
