// What an act that writes or prints stands on. A form acts on what it read when it opened; by
// the time it writes or prints, another workstation may have deleted the agent or the
// statement, marked the statement presented, deleted, emptied or annulled the deed. Each act
// reads again, at the start of its own transaction (or under its read lock), what it needs, and
// when something is missing it writes and prints nothing and says what changed.
#pragma once

#include "common/Dialogs.h"
#include "common/Keys.h"
#include "db/Database.h"
#include "db/Outcome.h"

#include <string>

namespace tarvi::statements {

// What an act may need; combined with |.
enum Need : unsigned {
    kNeedAgent = 1u << 0,          // the agent is stored (MAESTRO)
    kNeedStatement = 1u << 1,      // the statement is stored (DECLARA)
    kNeedOpenStatement = 1u << 2,  // ... and not marked presented (implies kNeedStatement)
    kNeedDeed = 1u << 3,           // the deed's header is stored (PERCABE)
    kNeedSavedDeed = 1u << 4,      // ... and was saved at least once (implies kNeedDeed)
    kNeedLiveDeed = 1u << 5,       // ... and is not "Sin Efecto" (implies kNeedDeed)
    kNeedDeedLines = 1u << 6,      // ... has lines and its count and total agree with them
    kNeedPerception = 1u << 7,     // ... and perceives more than 0.00
};

// The first thing found missing, in the order of the Need bits.
enum class Lack {
    None,
    Unreadable,          // the file could not be read (damaged or failing): nothing is known
    Busy,                // another workstation held the file past the wait
    AgentGone,
    StatementGone,
    StatementPresented,
    DeedGone,
    DeedNeverSaved,
    DeedAnnulled,
    DeedWithoutLines,
    DeedBeingChanged,    // its header's count or total disagree with its lines
    NothingPerceived,
};

// The agent, the statement or the deed an act was for no longer exists: no try again can do it.
inline bool Gone(Lack lack) { return lack == Lack::AgentGone || lack == Lack::StatementGone || lack == Lack::DeedGone; }

// The outcome an act answers for a lack: Done for none, Locked for Busy, Failed for Unreadable,
// Presented for a presented statement, NotFound for a deed gone, Changed for the others.
db::RecordOutcome OutcomeOfLack(Lack lack);

// What a person is told: what changed, then `consequence` ("No se grabó nada.", "No se imprimió
// la Constancia."). Busy says the program's one refusal text; Unreadable the damaged-file text
// of the failed read under way on `db`.
std::string LackText(db::Database& db, Lack lack, const std::string& consequence);

// Says LackText in a box, once, after the act's transaction ended (a damaged file as the read
// failure under way on `db`, told once program-wide). Nothing is said for Lack::None.
void TellLack(db::Database& db, Dialogs& dialogs, Lack lack, const std::string& consequence);

// The agent and statement needs (kNeedAgent, kNeedStatement, kNeedOpenStatement) of `statement`,
// read on `db` as it stands now; the other bits are ignored.
Lack CheckStatementFooting(db::Database& db, const StatementKey& statement, unsigned needs);

}  // namespace tarvi::statements
