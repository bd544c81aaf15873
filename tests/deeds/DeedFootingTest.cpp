// What an act on a deed stands on, read again after another workstation changed it: each change
// is found, in the order an act needs them told, and a deed as its save leaves it stands.
#include "deeds/DeedFooting.h"

#include "db/RegistryRecords.h"
#include "statements/Rows.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>


namespace tarvi::deeds {
namespace {

using statements::Lack;
namespace st = statements;

const StatementKey kStatement{"7", 2026, 12, 0};
const DeedKey kDeed{"7", "A", 58, 2026, 0, 0};
constexpr unsigned kAll = st::kNeedAgent | st::kNeedOpenStatement | st::kNeedSavedDeed | st::kNeedLiveDeed |
                          st::kNeedDeedLines | st::kNeedPerception;

void Exec(db::Database& db, const std::string& sql) {
    std::vector<std::vector<db::Value>> rows;
    ASSERT_TRUE(db.query(sql, {}, rows)) << sql;
}

// The agent, its statement and deed A 58 of 1500.00, saved with its one line.
void AddSavedDeed(db::Database& db) {
    db::MaestroRecord agent;
    agent.maeAgente = "7";
    test::Put(db, db::MaestroMap(), agent);
    test::Put(db, db::DeclaraMap(), test::Statement(kStatement));
    db::PercabeRecord header = test::SavedDeed(kDeed, kStatement);
    header.pCabCantOper = 1;
    header.pCabTotalSel = Money::fromUnits(1500);
    test::Put(db, db::PercabeMap(), header);
    db::PerdetaRecord line = test::Line(kDeed, 1);
    line.pDetPercibe = "S";
    line.pDetImpSel = Money::fromUnits(1500);
    test::Put(db, db::PerdetaMap(), line);
}

TEST(DeedFootingTest, ADeedAsSavedStandsAndItsHeaderComesBack) {
    test::TestDatabase t;
    AddSavedDeed(t.db());
    const DeedFooting f = CheckDeedFooting(t.db(), kDeed, kAll);
    EXPECT_EQ(f.lack, Lack::None);
    EXPECT_TRUE(f.headerFound);
    EXPECT_EQ(f.header.pCabTotalSel, Money::fromUnits(1500));
    EXPECT_EQ(f.lines.numbered, 1);
    EXPECT_EQ(f.outcome(), db::RecordOutcome::Done);
}

// Each change the other workstation makes, and what an act that needs everything finds.
TEST(DeedFootingTest, EveryChangeMadeElsewhereIsFound) {
    const struct {
        const char* change;
        const char* sql;
        Lack lack;
        db::RecordOutcome outcome;
    } cases[] = {
        {"agent deleted", "DELETE FROM MAESTRO", Lack::AgentGone, db::RecordOutcome::Changed},
        {"statement deleted", "DELETE FROM DECLARA", Lack::StatementGone, db::RecordOutcome::Changed},
        {"statement presented", "UPDATE DECLARA SET DecPresentada = 1", Lack::StatementPresented,
         db::RecordOutcome::Presented},
        {"deed deleted", "DELETE FROM PERCABE", Lack::DeedGone, db::RecordOutcome::NotFound},
        {"deed never saved",
         "UPDATE PERCABE SET PCabFecGraba = NULL, PCabFecha = NULL, PCabPadNro = 0, PCabPadCuit = 0, PCabPadNom = ''",
         Lack::DeedNeverSaved, db::RecordOutcome::Changed},
        {"deed annulled", "UPDATE PERCABE SET PCabAnula = 'S'", Lack::DeedAnnulled, db::RecordOutcome::Changed},
        {"last line deleted, header left", "DELETE FROM PERDETA", Lack::DeedWithoutLines, db::RecordOutcome::Changed},
        {"line added, header not yet", "UPDATE PERDETA SET PDetImpSel = 20000000", Lack::DeedBeingChanged,
         db::RecordOutcome::Changed},
        {"nothing perceived", "UPDATE PERDETA SET PDetPercibe = 'N';UPDATE PERCABE SET PCabTotalSel = 0",
         Lack::NothingPerceived, db::RecordOutcome::Changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        test::TestDatabase t;
        AddSavedDeed(t.db());
        auto other = t.openSecond();
        for (std::string_view rest = c.sql; !rest.empty();) {
            const std::size_t end = rest.find(';');
            Exec(*other, std::string(rest.substr(0, end)));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        const DeedFooting f = CheckDeedFooting(t.db(), kDeed, kAll);
        EXPECT_EQ(f.lack, c.lack);
        EXPECT_EQ(f.outcome(), c.outcome);
        // Each says what did not happen, but a presented statement, whose words say it themselves.
        const std::string text = st::LackText(t.db(), f.lack, "No se grabó nada.");
        if (c.lack == Lack::StatementPresented)
            EXPECT_EQ(text, db::kMsgStatementPresented);
        else
            EXPECT_NE(text.find("No se grabó nada."), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tarvi::deeds
