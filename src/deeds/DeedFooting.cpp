/*
 * Checks whether a deed's header, its agent and its statement meet the needs a caller passes as
 * flags, and reports the first thing missing as a Lack. The header is read first; its statement
 * fields, a joining statement or a bare agent key choose what is checked next. After that come the
 * deed's own conditions: that a header exists, that it was saved, that it is not annulled, and
 * that its stored lines match its count and total.
 */
#include "deeds/DeedFooting.h"

#include "common/Format.h"
#include "db/NeverSavedDeed.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "statements/KeyValues.h"

namespace tarvi::deeds {

using statements::Lack;

DeedFooting CheckDeedFooting(db::Database& db, const DeedKey& deedIn, unsigned needs, const StatementKey* joining) {
    DeedFooting out;
    const DeedKey deed = statements::Trimmed(deedIn);
    // These needs all look at the header, so each of them brings in kNeedDeed as well.
    if (needs & (statements::kNeedSavedDeed | statements::kNeedLiveDeed | statements::kNeedDeedLines |
                 statements::kNeedPerception))
        needs |= statements::kNeedDeed;
    {
        db::Recordset rs(db, "PERCABE", "IPERCABE");
        out.headerFound = rs.isOpen() && rs.seek("=", statements::DeedValues(deed));
        if (db::ReadFailedOn(rs)) {
            // A locked read is reported as Busy so the caller can retry; any other read error is
            // reported as Unreadable.
            out.lack = db::ReadFailureOutcome(rs) == db::RecordOutcome::Locked ? Lack::Busy : Lack::Unreadable;
            return out;
        }
        if (out.headerFound)
            out.header = db::PercabeMap().read(rs);
    }
    // The agent and the statement first: a deed gone with its agent or statement is told as such.
    const StatementKey statement =
        out.headerFound ? StatementKey{deed.agent, out.header.decAno, out.header.decMes, out.header.decSec}
        : joining       ? *joining
                        : StatementKey{deed.agent, 0, 0, 0};
    unsigned statementNeeds = needs & statements::kNeedAgent;
    // Without a header or a joining statement, the key has zero year, month and sequence, so only
    // the agent can be checked.
    if (out.headerFound || joining)
        statementNeeds |= needs & (statements::kNeedStatement | statements::kNeedOpenStatement);
    if (const Lack lack = statements::CheckStatementFooting(db, statement, statementNeeds); lack != Lack::None) {
        out.lack = lack;
        return out;
    }
    if (!(needs & statements::kNeedDeed)) {
        out.lack = Lack::None;
        return out;
    }
    if (!out.headerFound) {
        out.lack = Lack::DeedGone;
        return out;
    }
    if ((needs & statements::kNeedSavedDeed) && db::NeverSaved(out.header)) {
        out.lack = Lack::DeedNeverSaved;
        return out;
    }
    if ((needs & statements::kNeedLiveDeed) && TrimRight(out.header.pCabAnula) == "S") {
        out.lack = Lack::DeedAnnulled;
        return out;
    }
    if (needs & (statements::kNeedDeedLines | statements::kNeedPerception)) {
        out.lines = ReadStoredLines(db, deed);
        if (!out.lines.ok) {
            out.lack = Lack::Unreadable;
            return out;
        }
        if (out.lines.numbered == 0) {
            out.lack = Lack::DeedWithoutLines;
            return out;
        }
        // The header must agree with its lines. If it says 3 lines and 2 are numbered, or its
        // total differs, the deed is being changed elsewhere.
        if (out.header.pCabCantOper != out.lines.numbered || out.header.pCabTotalSel != out.lines.totals.Xtotal) {
            out.lack = Lack::DeedBeingChanged;
            return out;
        }
        // Above 0 to the ten-thousandth, as the deed's save asks for a certificate.
        if ((needs & statements::kNeedPerception) && out.lines.totals.Xtotal <= Money{}) {
            out.lack = Lack::NothingPerceived;
            return out;
        }
    }
    out.lack = Lack::None;
    return out;
}

}  // namespace tarvi::deeds
