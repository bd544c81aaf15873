#include "payments/Slips.h"

#include "db/DeedRecords.h"
#include "payments/DeedRows.h"

#include <algorithm>
#include <string_view>

namespace tarvi::payments {

using db::Recordset;
using db::RecordOutcome;
using db::WriteResult;

namespace {

// Finds the deed's header, locks it and writes the named fields of `values`, before the
// caller's commit.
RecordOutcome WriteHeader(Context& ctx, const DeedKey& deed, const db::PercabeRecord& values,
                          std::initializer_list<std::string_view> fields) {
    Recordset header(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    if (!header.isOpen())
        return RecordOutcome::Failed;
    if (!header.seek("=", DeedKeyValues(deed)))
        return RecordOutcome::NotFound;
    if (WriteResult r = db::LockForEdit(header); r != WriteResult::Done)
        return db::OutcomeOf(r);
    db::PercabeMap().writeOnly(values, header, fields);
    return db::OutcomeOf(header.update());
}

long HighestSlip(Context& ctx, const std::string& agent) {
    long highest = 0;
    Recordset slips(ctx.db, "PERCABE", "IPERCABUSU2");
    if (slips.seek("=", {db::Value{agent}}))
        highest = static_cast<long>(slips.integer("PCabBoleta"));
    Recordset agents(ctx.db, "MAESTRO", "IMAESTRO");
    if (agents.seek("=", {db::Value{agent}}))
        highest = std::max(highest, static_cast<long>(agents.integer("MaeBolPago")));
    return highest;
}

}  // namespace

SlipDraw PGENERABOLETA(Context& ctx, const DeedKey& deed) {
    SlipDraw out;
    {
        db::Transaction tx(ctx.db);
        out.outcome = RecordOutcome::Locked;
        if (tx.ok()) {
            const long number = HighestSlip(ctx, deed.agent) + 1;
            db::PercabeRecord values;
            values.pCabBoleta = static_cast<int>(number);
            out.outcome = WriteHeader(ctx, deed, values, {"PCabBoleta"});
            if (out.outcome == RecordOutcome::Done && !tx.commit())
                out.outcome = RecordOutcome::Failed;
            if (out.outcome == RecordOutcome::Done) {
                out.number = number;
                return out;
            }
        }
    }
    ctx.dialogs.message("No se pudo generar el Nro de Boleta: " + OutcomeReason(out.outcome), BoxIcon::Critical);
    return out;
}

RecordOutcome PGRABAPAGOBOLETA(Context& ctx, const DeedKey& deed, int liquidationYear, Date paymentDate,
                               long liquidationNumber) {
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return RecordOutcome::Locked;
    db::PercabeRecord values;
    values.pCabBolFPago = paymentDate;
    values.pCabBolALiq = liquidationYear;
    values.pCabBolNLiq = static_cast<int>(liquidationNumber);
    const RecordOutcome outcome =
        WriteHeader(ctx, deed, values, {"PCabBolFPago", "PCabBolALiq", "PCabBolNLiq"});
    if (outcome != RecordOutcome::Done)
        return outcome;
    return tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;
}

}  // namespace tarvi::payments
