/*
 * Maps each Lack to the outcome an act returns and to the text a person reads, and rechecks the
 * agent and statement rows an act stands on. CheckStatementFooting reads MAESTRO, then DECLARA,
 * and returns the first lack it meets, turning a failed read into Busy or Unreadable through
 * LackOfFailedRead. LackText and TellLack put that lack into words: they hand Busy and Unreadable
 * to the db helpers, and give every other lack WhatChanged's text followed by the consequence.
 */
#include "statements/Footing.h"

#include "db/BusyRefusal.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "statements/KeyValues.h"

namespace tarvi::statements {

db::RecordOutcome OutcomeOfLack(Lack lack) {
    switch (lack) {
    case Lack::None: return db::RecordOutcome::Done;
    case Lack::Busy: return db::RecordOutcome::Locked;
    case Lack::Unreadable: return db::RecordOutcome::Failed;
    case Lack::StatementPresented: return db::RecordOutcome::Presented;
    case Lack::DeedGone: return db::RecordOutcome::NotFound;
    // AgentGone, StatementGone and the deed lacks without an outcome of their own answer Changed,
    // as does any value outside the enum.
    default: return db::RecordOutcome::Changed;
    }
}

namespace {

std::string WhatChanged(Lack lack) {
    switch (lack) {
    case Lack::AgentGone: return "El Agente ya no existe: fue eliminado en otra estación de trabajo.";
    case Lack::StatementGone: return "La Declaración Jurada ya no existe: fue eliminada en otra estación de trabajo.";
    case Lack::StatementPresented: return db::kMsgStatementPresented;
    case Lack::DeedGone: return "La Escritura ya no existe: fue borrada en otra estación de trabajo.";
    case Lack::DeedNeverSaved:
        return "La Escritura todavía no fue grabada: complétela en \"Modifica Escritura\" y grábela.";
    case Lack::DeedAnnulled: return "La Escritura está Sin Efecto.";
    case Lack::DeedWithoutLines: return "La Escritura no tiene Operaciones Grabadas.";
    case Lack::DeedBeingChanged:
        return "La Escritura se está modificando en otra estación de trabajo: imprímala cuando se haya grabado "
               "(si nadie la está modificando, ábrala con \"Modifica Escritura\" y grábela).";
    case Lack::NothingPerceived: return "La Escritura no percibe impuesto (Total Percibido 0.00).";
    // None, Busy and Unreadable get an empty text here, and LackText answers Busy and Unreadable
    // before calling this.
    default: return {};
    }
}

Lack LackOfFailedRead(const db::Recordset& rs) {
    // A read that failed on a lock becomes Busy; any other failure is Unreadable, so nothing is
    // known of the row.
    return db::ReadFailureOutcome(rs) == db::RecordOutcome::Locked ? Lack::Busy : Lack::Unreadable;
}

}  // namespace

std::string LackText(db::Database& db, Lack lack, const std::string& consequence) {
    if (lack == Lack::Busy)
        return db::DataFileBusyMessage();
    if (lack == Lack::Unreadable)
        return db::ReadFailureText(db, consequence);
    const std::string what = WhatChanged(lack);
    // The presented statement's words say themselves that nothing changes.
    return consequence.empty() || lack == Lack::StatementPresented ? what : what + "\n" + consequence;
}

void TellLack(db::Database& db, Dialogs& dialogs, Lack lack, const std::string& consequence) {
    switch (lack) {
    case Lack::None: return;
    case Lack::Unreadable: db::TellReadFailure(db, dialogs, consequence); return;
    case Lack::Busy: db::SayDataFileBusy(dialogs); return;
    // Every remaining lack is shown as information, not as an error.
    default: dialogs.message(LackText(db, lack, consequence), BoxIcon::Information); return;
    }
}

Lack CheckStatementFooting(db::Database& db, const StatementKey& statementIn, unsigned needs) {
    const StatementKey statement = Trimmed(statementIn);
    if (needs & kNeedAgent) {
        db::Recordset agents(db, "MAESTRO", "IMAESTRO", std::vector<std::string_view>{"MaeAgente"});
        const bool found = agents.isOpen() && agents.seek("=", {db::Value{statement.agent}});
        // The failed read is tested before found, so a fault is never reported as a deleted agent.
        if (db::ReadFailedOn(agents))
            return LackOfFailedRead(agents);
        if (!found)
            return Lack::AgentGone;
    }
    if (needs & (kNeedStatement | kNeedOpenStatement)) {
        db::Recordset rs(db, "DECLARA", "IDECLARA", std::vector<std::string_view>{"DecPresentada"});
        const bool found = rs.isOpen() && rs.seek("=", StatementValues(statement));
        if (db::ReadFailedOn(rs))
            return LackOfFailedRead(rs);
        if (!found)
            return Lack::StatementGone;
        // kNeedOpenStatement alone also enters this block, so a presented check always first
        // proves the statement stored.
        if ((needs & kNeedOpenStatement) && rs.integer("DecPresentada") == 1)
            return Lack::StatementPresented;
    }
    return Lack::None;
}

}  // namespace tarvi::statements
