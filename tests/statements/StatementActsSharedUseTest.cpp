// Each act on a statement after another workstation deleted the agent or the statement it was
// read for: it reads them again under its own lock, writes nothing and names what is gone.
#include "statements/Footing.h"
#include "statements/Periods.h"
#include "statements/Rectification.h"
#include "statements/StatementTotals.h"
#include "statements/StatementUpkeep.h"

#include "AnotherWorkstation.h"
#include "Rows.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvi::statements {
namespace {

using db::RecordOutcome;
using Result = std::pair<RecordOutcome, Lack>;

const StatementKey kMarch{"7", 2024, 3, 0};

Result NewStatement(Context& c) {
    Lack l = Lack::None;
    const RecordOutcome o = PGRABANUEVADDJJ(c, {"7", 2024, 4, 0}, Date(2024, 5, 10), &l);
    return {o, l};
}
Result Rectify(Context& c) {
    const Rectification r = PGENERARECTIF(c, {"7", 2024, 3, 1}, Date(2024, 4, 10));
    return {r.outcome, r.lack};
}
Result Totals(Context& c) { return {PACTUALDECLARA(c, kMarch), Lack::None}; }
Result PresentedMark(Context& c) { return {PMARCAPRESEN(c, kMarch), Lack::None}; }

constexpr const char* kAgentDeleted = "DELETE FROM MAESTRO; DELETE FROM DECLARA";
constexpr const char* kStatementDeleted = "DELETE FROM DECLARA";

// The forms say the lack (or, for NotFound, that the statement is gone): the procedures do not.
TEST(StatementActsSharedUse, EachActReadsAgainTheAgentAndStatementItStandsOn) {
    const struct {
        const char* name;
        Result (*run)(Context&);
        const char* change;
        RecordOutcome outcome;
        Lack lack;
    } cases[] = {
        {"Nueva DDJJ", NewStatement, kAgentDeleted, RecordOutcome::Changed, Lack::AgentGone},
        {"rectification", Rectify, kAgentDeleted, RecordOutcome::Changed, Lack::AgentGone},
        {"rectification", Rectify, kStatementDeleted, RecordOutcome::Changed, Lack::StatementGone},
        {"Genera DDJJ totals", Totals, kStatementDeleted, RecordOutcome::NotFound, Lack::None},
        {"presented mark", PresentedMark, kStatementDeleted, RecordOutcome::NotFound, Lack::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.change);
        test::TestDatabase t;
        t.exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre) VALUES ('7', 'ALFA')");
        test::Put(t.db(), db::DeclaraMap(), test::Statement(kMarch));
        test::AnotherWorkstation other(t);
        ASSERT_TRUE(other.db->exec(c.change));
        const Result r = c.run(t.ctx());
        EXPECT_EQ(r.first, c.outcome);
        EXPECT_EQ(r.second, c.lack);
        EXPECT_EQ(test::Count(t.db(), "DECLARA"), 0);
        EXPECT_TRUE(t.dialogs().texts().empty());
    }
}

// What a form says for each lack: once, what changed with what was not done; a busy file in the
// program's one refusal text; nothing when nothing was missing.
TEST(StatementActsSharedUse, ALackIsSaidOnceWithItsConsequence) {
    const struct {
        Lack lack;
        std::vector<std::string> said;
    } cases[] = {
        {Lack::None, {}},
        {Lack::Busy, {db::DataFileBusyMessage()}},
        {Lack::AgentGone, {"El Agente ya no existe: fue eliminado en otra estación de trabajo.\nNo se grabó nada."}},
        {Lack::DeedAnnulled, {"La Escritura está Sin Efecto.\nNo se grabó nada."}},
    };
    for (const auto& c : cases) {
        test::TestDatabase t;
        TellLack(t.db(), t.dialogs(), c.lack, "No se grabó nada.");
        EXPECT_EQ(t.dialogs().texts(), c.said) << static_cast<int>(c.lack);
    }
    EXPECT_TRUE(Gone(Lack::AgentGone) && Gone(Lack::StatementGone) && Gone(Lack::DeedGone));
    EXPECT_FALSE(Gone(Lack::StatementPresented) || Gone(Lack::DeedAnnulled) || Gone(Lack::Busy));
}

}  // namespace
}  // namespace tarvi::statements
