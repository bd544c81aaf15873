#include "statements/StatementTotals.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"
#include "statements/KeyValues.h"

#include <algorithm>
#include <tuple>

namespace tarvi::statements {

using db::RecordOutcome;
using db::Recordset;
using db::Value;
using db::WriteResult;

namespace {

// The place of a deed in IPERCABE (protocol letter first), for the first and last deed number.
using IndexPlace = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;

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
    int escNroP = 0;
    int escNroU = 0;
    IndexPlace first, last;
};

bool certificateAnnulled(Recordset& certs, const std::string& agent, std::int64_t year, std::int64_t number) {
    if (!certs.seek("=", {Value{agent}, Value{year}, Value{number}}))
        return false;
    return certs.integer("ConstaAnu") == 1;
}

void addDeed(Totals& t, const Recordset& deed, Recordset& certs, const std::string& agent) {
    ++t.cantEsc;
    const Money total = deed.money("PCabTotalSel");
    // Every paid slip counts, also of an annulled deed: its total lowers the amount to deposit.
    if (!deed.date("PCabBolFPago").isEmpty()) {
        ++t.cantPagosAdelan;
        t.pagosAdelan += total;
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
    }
    if (TrimRight(deed.text("PCabAnula")) == "S")
        ++t.cantEscAnu;
    else
        t.totalPercibido += total;

    IndexPlace place{TrimRight(deed.text("PCabEsPro")), deed.integer("PCabEsNro"), deed.integer("PCabEsAno"),
                     deed.integer("PCabEsBis"), deed.integer("PCabEsSec")};
    const int number = static_cast<int>(deed.integer("PCabEsNro"));
    if (t.cantEsc == 1 || place < t.first) {
        t.first = place;
        t.escNroP = number;
    }
    if (t.cantEsc == 1 || t.last < place) {
        t.last = std::move(place);
        t.escNroU = number;
    }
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
        return RecordOutcome::NotFound;

    // The statement's deeds by its own index; their order there does not matter, the first
    // and last deed numbers follow IPERCABE's order.
    Totals t;
    if (deeds.seek("=", values))
        for (; !deeds.eof() && deeds.keyMatches(values); deeds.moveNext())
            addDeed(t, deeds, certs, key.agent);
    if (t.cantEsc > 0)
        ctx.status.setPanel(3, "Nro:" + FormatFixed(std::int64_t{t.escNroU}, 6, 0));

    if (const WriteResult r = statement.edit(); r != WriteResult::Done)
        return db::OutcomeOf(r);
    db::DeclaraRecord d;
    d.decCantEsc = t.cantEsc;
    d.decCantEscAnu = t.cantEscAnu;
    d.decCantPagosAdelan = t.cantPagosAdelan;
    d.decConsEmitidas = t.consEmitidas;
    d.decEscNroP = t.escNroP;
    d.decEscNroU = t.escNroU;
    d.decMontoDepositar = t.totalPercibido - t.pagosAdelan;
    d.decMontoPagado = Money{};
    d.decNroConsP = t.nroConsP;
    d.decNroConsU = t.nroConsU;
    d.decPagosAdelan = t.pagosAdelan;
    d.decTotalPercibido = t.totalPercibido;
    d.decConsAnuladas = t.consAnuladas;
    db::DeclaraMap().writeOnly(d, statement,
                               {"DecCantEsc", "DecCantEscAnu", "DecCantPagosAdelan", "DecConsEmitidas", "DecEscNroP",
                                "DecEscNroU", "DecMontoDepositar", "DecMontoPagado", "DecNroConsP", "DecNroConsU",
                                "DecPagosAdelan", "DecTotalPercibido", "DecConsAnuladas"});
    if (const WriteResult r = statement.update(); r != WriteResult::Done)
        return db::OutcomeOf(r);
    return tx.commit() ? RecordOutcome::Done : RecordOutcome::Failed;
}

}  // namespace tarvi::statements
