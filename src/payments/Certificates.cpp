#include "payments/Certificates.h"

#include "common/Format.h"
#include "db/DeedKeyFields.h"
#include "db/DeedRecords.h"
#include "deeds/DeedFooting.h"
#include "payments/ActFooting.h"
#include "payments/DeedRows.h"

#include <algorithm>

namespace tarvi::payments {

using db::Recordset;
using db::RecordOutcome;
using db::WriteResult;

namespace {

// A header holding a certificate that is not annulled (or whose row is missing), if any.
bool HeldCertificate(Context& ctx, const DeedKey& deed, CertificateDraw& held) {
    Recordset headers(ctx.db, "PERCABE", "IPERCABE");
    Recordset certificates(ctx.db, "CONSTANCIA", "ICONSTANCIA");
    const std::vector<db::Value> fiveFields = DeedKeyValues(deed, 5);
    for (bool more = headers.seek("=", fiveFields); more && headers.keyMatches(fiveFields); more = headers.moveNext()) {
        const int year = static_cast<int>(headers.integer("PCabAnoCons"));
        if (year == 0)
            continue;
        const long number = static_cast<long>(headers.integer("PCabNroCons"));
        const bool annulled = certificates.seek("=", {db::Value{deed.agent}, db::Value{std::int64_t{year}},
                                                      db::Value{std::int64_t{number}}}) &&
                              certificates.integer("ConstaAnu") == 1;
        if (!annulled) {
            held = {CertificateDraw::Result::AlreadyHeld, number, year};
            return true;
        }
    }
    return false;
}

long HighestNumber(Context& ctx, const std::string& agent, int year) {
    long highest = 0;
    Recordset byYear(ctx.db, "CONSTANCIA", "ICONSTUS1");
    if (byYear.seek("=", {db::Value{agent}, db::Value{std::int64_t{year}}}))
        highest = static_cast<long>(byYear.integer("ConstaNro"));
    Recordset agents(ctx.db, "MAESTRO", "IMAESTRO");
    if (agents.seek("=", {db::Value{agent}}) && agents.integer("MaeConsAno") == year)
        highest = std::max(highest, static_cast<long>(agents.integer("MaeConsNro")));
    return highest;
}

RecordOutcome Draw(Context& ctx, const DeedKey& deed, long number) {
    Recordset header(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (!header.isOpen())
        return RecordOutcome::Failed;
    if (!header.seek("=", DeedKeyValues(deed)))
        return RecordOutcome::NotFound;

    Recordset certificates(ctx.db, "CONSTANCIA", "ICONSTANCIA", Recordset::Mode::ReadWrite);
    if (!certificates.isOpen())
        return RecordOutcome::Failed;
    db::ConstanciaRecord row;
    db::SetDeedKey(row, deed);
    row.constaAno = deed.year;
    row.constaNro = static_cast<int>(number);
    if (WriteResult r = certificates.addNew(); r != WriteResult::Done)
        return db::OutcomeOf(r);
    db::ConstanciaMap().write(row, certificates);
    if (WriteResult r = certificates.update(); r != WriteResult::Done)
        return db::OutcomeOf(r);

    if (WriteResult r = db::LockForEdit(header); r != WriteResult::Done)
        return db::OutcomeOf(r);
    db::PercabeRecord mark;
    mark.pCabAnoCons = deed.year;
    mark.pCabNroCons = static_cast<int>(number);
    db::PercabeMap().writeOnly(mark, header, {"PCabAnoCons", "PCabNroCons"});
    return db::OutcomeOf(header.update());
}

}  // namespace

CertificateDraw PGENERACONSTANCIA(Context& ctx, const DeedKey& deed) {
    CertificateDraw out;
    RecordOutcome outcome = RecordOutcome::Locked;
    statements::Lack lack = statements::Lack::None;
    {
        db::Transaction tx(ctx.db);
        // Only a deed as its save leaves it, perceiving tax, in a statement not presented, gets
        // a number: read again under the write lock, whatever the caller saw.
        if (tx.ok())
            lack = deeds::CheckDeedFooting(ctx.db, deed, kNumberedDeed).lack;
        outcome = tx.ok() ? statements::OutcomeOfLack(lack) : db::OutcomeOf(tx.beginFailure());
        if (outcome == RecordOutcome::Done && !HeldCertificate(ctx, deed, out)) {
            const long number = HighestNumber(ctx, deed.agent, deed.year) + 1;
            outcome = Draw(ctx, deed, number);
            // A commit kept waiting by another workstation's read is the file in use, not a fault.
            if (outcome == RecordOutcome::Done)
                outcome = db::CommitOutcome(tx);
            if (outcome == RecordOutcome::Done)
                return {CertificateDraw::Result::Drawn, number, deed.year};
        }
    }
    // Said once every transaction holding the file has ended: the caller's too, when it saves
    // the deed and its certificate together.
    if (lack != statements::Lack::None) {
        TellLack(ctx, lack, "No se generó el Nro de Constancia.");
        return {};
    }
    if (out.result == CertificateDraw::Result::AlreadyHeld) {
        TellAfterWrite(ctx, "Ya tiene Nro Constancia Generada!. Nro" + FormatFixed(std::int64_t{out.number}, 6, 0) + "/" +
                                FormatFixed(std::int64_t{out.year}, 4, 0),
                       BoxIcon::Information);
        return out;
    }
    TellNotWritten(ctx, "No se pudo generar el Nro de Constancia", outcome);
    return {};
}

RecordOutcome PACTUALCONSTANCIA(Context& ctx, const DeedKey& deed) { return MarkCertificatePrinted(ctx, deed, 1); }

RecordOutcome MarkCertificatePrinted(Context& ctx, const DeedKey& deed, int printed) {
    Recordset header(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (!header.isOpen())
        return RecordOutcome::Failed;
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return RecordOutcome::Locked;
    if (!header.seek("=", DeedKeyValues(deed)))
        return RecordOutcome::NotFound;
    if (WriteResult r = db::LockForEdit(header); r != WriteResult::Done)
        return db::OutcomeOf(r);
    db::PercabeRecord mark;
    mark.pCabImpreso = printed;
    db::PercabeMap().writeOnly(mark, header, {"PCabImpreso"});
    if (WriteResult r = header.update(); r != WriteResult::Done)
        return db::OutcomeOf(r);
    return db::CommitOutcome(tx);
}

}  // namespace tarvi::payments
