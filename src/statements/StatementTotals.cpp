#include "statements/StatementTotals.h"

#include "common/Format.h"
#include "db/NeverSavedDeed.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "db/SlipAmount.h"
#include "db/StatementRecords.h"
#include "statements/KeyValues.h"

#include <algorithm>
#include <utility>

namespace tarvi::statements {

using db::RecordOutcome;
using db::Recordset;
using db::Value;
using db::WriteResult;

namespace {

// The leading fields of a deed's place in IPERCABE (protocol letter first).
using Head = std::pair<std::string, std::int64_t>;

struct Totals {
    int cantEsc = 0;
    int cantEscAnu = 0;
    int cantPagosAdelan = 0;
    Money pagosAdelan;
    Money totalPercibido;
    int consEmitidas = 0;
    int consAnuladas = 0;
    int nroConsP = 0;
    int nroConsU = 0;
    Head first, last;  // of the first and last deed
};

bool certificateAnnulled(Recordset& certs, const std::string& agent, std::int64_t year, std::int64_t number) {
    if (!certs.seek("=", {Value{agent}, Value{year}, Value{number}}))
        return false;
    return certs.integer("ConstaAnu") == 1;
}

// False when the deed's certificate could not be read: its annulment is then not known.
bool addDeed(Totals& t, const Recordset& deed, Recordset& certs, const std::string& agent) {
    ++t.cantEsc;
    const Money total = deed.money("PCabTotalSel");
    // Every paid slip counts, also of an annulled deed, by what its payment paid: what the deed
    // gained or lost since then is left to the deposit.
    if (!deed.date("PCabBolFPago").isEmpty()) {
        ++t.cantPagosAdelan;
        t.pagosAdelan += db::PaidAmount(deed);
    }
    const std::int64_t cons = deed.integer("PCabNroCons");
    if (cons > 0) {
        const int n = static_cast<int>(cons);
        if (t.consEmitidas == 0) {
            t.nroConsP = t.nroConsU = n;
        } else {
            t.nroConsP = std::min(t.nroConsP, n);
            t.nroConsU = std::max(t.nroConsU, n);
        }
        ++t.consEmitidas;
        if (certificateAnnulled(certs, agent, deed.integer("PCabAnoCons"), cons))
            ++t.consAnuladas;
        else if (db::ReadFailedOn(certs))
            return false;
    }
    if (TrimRight(deed.text("PCabAnula")) == "S")
        ++t.cantEscAnu;
    else
        t.totalPercibido += total;

    // Deeds sharing protocol and number share the number too: year, bis and sequence, the rest
    // of the index order, cannot change the first or last number.
    Head head{TrimRight(deed.text("PCabEsPro")), deed.integer("PCabEsNro")};
    if (t.cantEsc == 1 || head < t.first)
        t.first = head;
    if (t.cantEsc == 1 || t.last < head)
        t.last = std::move(head);
    return true;
}

const std::initializer_list<std::string_view> kTotalsFields = {
    "DecCantEsc",     "DecCantEscAnu", "DecCantPagosAdelan", "DecConsEmitidas", "DecEscNroP",
    "DecEscNroU",     "DecMontoDepositar", "DecMontoPagado", "DecNroConsP",     "DecNroConsU",
    "DecPagosAdelan", "DecTotalPercibido", "DecConsAnuladas"};

bool sameTotals(const db::DeclaraRecord& a, const db::DeclaraRecord& b) {
    return a.decCantEsc == b.decCantEsc && a.decCantEscAnu == b.decCantEscAnu &&
           a.decCantPagosAdelan == b.decCantPagosAdelan && a.decConsEmitidas == b.decConsEmitidas &&
           a.decEscNroP == b.decEscNroP && a.decEscNroU == b.decEscNroU &&
           a.decMontoDepositar == b.decMontoDepositar && a.decMontoPagado == b.decMontoPagado &&
           a.decNroConsP == b.decNroConsP && a.decNroConsU == b.decNroConsU &&
           a.decPagosAdelan == b.decPagosAdelan && a.decTotalPercibido == b.decTotalPercibido &&
           a.decConsAnuladas == b.decConsAnuladas;
}

// A new statement leaves the totals unset; the first recomputation writes them as numbers.
bool anyUnset(const Recordset& statement) {
    for (std::string_view f : kTotalsFields)
        if (statement.isNull(f))
            return true;
    return false;
}

}  // namespace

RecordOutcome PACTUALDECLARA(Context& ctx, const StatementKey& keyIn) {
    const StatementKey key = Trimmed(keyIn);
    if (key.agent.empty())
        return RecordOutcome::NoAction;
    // One write transaction: the deeds are read and the row written with nothing between.
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return RecordOutcome::Locked;
    Recordset statement(ctx.db, "DECLARA", "IDECLARA", Recordset::Mode::ReadWrite);
    Recordset deeds(ctx.db, "PERCABE", "IPERCABE1");
    Recordset certs(ctx.db, "CONSTANCIA", "ICONSTANCIA");
    if (!statement.isOpen() || !deeds.isOpen() || !certs.isOpen())
        return RecordOutcome::Failed;
    const auto values = StatementValues(key);
    if (!statement.seek("=", values))
        return db::ReadFailedOn(statement) ? db::ReadFailureOutcome(statement) : RecordOutcome::NotFound;
    // A presented statement keeps the totals it was presented with, whoever recounts it (the
    // register's close among them): only a statement never counted gets its first ones.
    if (statement.integer("DecPresentada") == 1 && !anyUnset(statement))
        return tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;

    // The statement's deeds by its own index; their order there does not matter, the first
    // and last deed numbers follow IPERCABE's order. A walk stopped by a read that failed
    // would count part of the deeds as all of them: nothing is written then.
    Totals t;
    if (deeds.seek("=", values))
        for (; !deeds.eof() && deeds.keyMatches(values); deeds.moveNext()) {
            // A deed never saved is no deed of the statement yet (an editor at work, or one
            // stopped before its save): the file neither writes nor counts it.
            db::PercabeRecord header;
            db::PercabeMap().readInto(deeds, header, db::NeverSavedFields());
            if (db::NeverSaved(header))
                continue;
            if (!addDeed(t, deeds, certs, key.agent))
                return db::ReadFailureOutcome(certs);
        }
    if (db::ReadFailedOn(deeds))
        return db::ReadFailureOutcome(deeds);
    if (t.cantEsc > 0)
        ctx.status.setPanel(3, "Nro:" + FormatFixed(t.last.second, 6, 0));

    db::DeclaraRecord d = db::DeclaraMap().read(statement);
    const db::DeclaraRecord was = d;
    d.decCantEsc = t.cantEsc;
    d.decCantEscAnu = t.cantEscAnu;
    d.decCantPagosAdelan = t.cantPagosAdelan;
    d.decConsEmitidas = t.consEmitidas;
    d.decEscNroP = static_cast<int>(t.first.second);
    d.decEscNroU = static_cast<int>(t.last.second);
    d.decMontoDepositar = t.totalPercibido - t.pagosAdelan;
    d.decMontoPagado = Money{};
    d.decNroConsP = t.nroConsP;
    d.decNroConsU = t.nroConsU;
    d.decPagosAdelan = t.pagosAdelan;
    d.decTotalPercibido = t.totalPercibido;
    d.decConsAnuladas = t.consAnuladas;
    // The deed register recomputes at every close, mostly without a change: a row that already
    // holds these values (none of them unset) is not written again.
    if (sameTotals(d, was) && !anyUnset(statement))
        return tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;
    if (const WriteResult r = statement.edit(); r != WriteResult::Done)
        return db::OutcomeOf(r);
    db::DeclaraMap().writeOnly(d, statement, kTotalsFields);
    if (const WriteResult r = statement.update(); r != WriteResult::Done)
        return db::OutcomeOf(r);
    return tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;
}

}  // namespace tarvi::statements
