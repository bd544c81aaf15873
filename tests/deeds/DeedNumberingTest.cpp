/*
 * Checks how the next deed number is proposed and how a deed's existence is checked, against
 * MAESTRO start numbers and recorded PERCABE headers, each case on a fresh test database. Agent
 * writes the start row and Recorded writes one header; the cases then call PTRAEULTNROESCRITURA or
 * PCHEQUEANROESCRITURA, also with a damaged table page and with two connections proposing the same
 * number.
 */
#include "deeds/DeedHeader.h"
#include "deeds/DeedNumbering.h"

#include "DeedFixture.h"
#include "support/DamagedPage.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvi::deeds {
namespace {

using db::RecordOutcome;
using test::Deed;
using test::Put;

// Writes agent '7''s MAESTRO row: a start year and number for protocol A and another pair for
// protocol B.
void Agent(test::TestDatabase& t, int aYear, int aStart, int bYear, int bStart) {
    t.exec("INSERT INTO MAESTRO (MaeAgente, MaeEscAno, MaeEscNro, MAEESCBANO, MAEESCBNRO) VALUES ('7', " +
           std::to_string(aYear) + ", " + std::to_string(aStart) + ", " + std::to_string(bYear) + ", " +
           std::to_string(bStart) + ")");
}

// Stores one header for agent "7", filed under the month 3 statement of its year with the same
// sequence.
void Recorded(test::TestDatabase& t, const char* protocol, long number, int year, const char* anula = "",
              int bis = 0, int sequence = 0) {
    auto d = Deed({"7", protocol, number, year, bis, sequence}, {"7", year, 3, sequence});
    d.pCabAnula = anula;
    Put(t.db(), db::PercabeMap(), d);
}

TEST(DeedNumbering, NextNumberCases) {
    struct Case {
        const char* name;
        std::function<void(test::TestDatabase&)> setUp;
        const char* protocol;
        long expected;
    };
    // Expected is one past the larger of the highest number recorded for 2024 and the protocol and
    // the start number, which applies only when its year is 2024 and the protocol matches exactly;
    // e.g. start 350 with 400 recorded gives 401, and protocol "a" gets no start.
    const Case cases[] = {
        {"nothing, start of another year", [](auto& t) { Agent(t, 2023, 350, 0, 0); }, "A", 1},
        {"start number of the year", [](auto& t) { Agent(t, 2024, 350, 0, 0); }, "A", 351},
        {"recorded above the start",
         [](auto& t) {
             Agent(t, 2024, 350, 0, 0);
             Recorded(t, "A", 400, 2024);
         },
         "A", 401},
        {"B start, not A's",
         [](auto& t) {
             Agent(t, 2024, 900, 2024, 350);
             Recorded(t, "B", 12, 2024);
         },
         "B", 351},
        {"E has no start",
         [](auto& t) {
             Agent(t, 2024, 900, 2024, 900);
             Recorded(t, "E", 7, 2024);
         },
         "E", 8},
        {"annulled, bis, rectification copies count",
         [](auto& t) {
             Recorded(t, "A", 57, 2024, "S");
             Recorded(t, "A", 58, 2024, "", 1);
             Recorded(t, "A", 59, 2024, "", 0, 1);
         },
         "A", 60},
        {"other years never count",
         [](auto& t) {
             Recorded(t, "A", 500, 2023);
             Recorded(t, "A", 600, 2025);
         },
         "A", 1},
        {"letters exact", [](auto& t) { Agent(t, 2024, 350, 0, 0); }, "a", 1},
        {"no agent row", [](auto& t) { Recorded(t, "A", 3, 2024); }, "A ", 4},
    };
    for (const Case& c : cases) {
        test::TestDatabase t;
        c.setUp(t);
        // The agent is always passed as "7 ", and its trailing blank still matches the stored '7'.
        const DeedNumber n = PTRAEULTNROESCRITURA(t.ctx(), "7 ", 2024, c.protocol);
        EXPECT_EQ(n.outcome, RecordOutcome::Done) << c.name;
        EXPECT_EQ(n.year, 2024) << c.name;
        EXPECT_EQ(n.number, c.expected) << c.name;
    }
}

// bis and sequence must match as well; trailing blanks on agent and protocol do not matter.
TEST(DeedNumbering, ExistenceCheckNeedsTheWholeKey) {
    test::TestDatabase t;
    Recorded(t, "A", 10, 2024, "", 1, 2);
    EXPECT_EQ(PCHEQUEANROESCRITURA(t.ctx(), "7  ", "A ", 2024, 10, 1, 2), RecordOutcome::Done);
    EXPECT_EQ(PCHEQUEANROESCRITURA(t.ctx(), "7", "A", 2024, 10, 0, 2), RecordOutcome::NotFound);
    EXPECT_EQ(PCHEQUEANROESCRITURA(t.ctx(), "7", "A", 2024, 10, 1, 1), RecordOutcome::NotFound);
    EXPECT_EQ(PCHEQUEANROESCRITURA(t.ctx(), "7", "B", 2024, 10, 1, 2), RecordOutcome::NotFound);
}

// A damaged page of the deeds' table, whose last deed of the year is 41: no number is proposed
// (1 would be a number already taken), and deed 41 is not "not found"; each for the start number's
// page too.
TEST(DeedNumbering, ADamagedPageProposesNoNumberAndFindsNoDeedMissing) {
    for (const char* table : {"PERCABE", "MAESTRO"}) {
        SCOPED_TRACE(table);
        test::TestDatabase t;
        // The 2023 start does not apply to 2024, yet a damaged MAESTRO page must still fail the
        // proposal.
        Agent(t, 2023, 350, 0, 0);
        Recorded(t, "A", 41, 2024);
        test::DamageTablePageUnder(t.db(), table);
        const DeedNumber n = PTRAEULTNROESCRITURA(t.ctx(), "7", 2024, "A");
        // The proposal fails with number 0 instead of falling back to 1.
        EXPECT_EQ(n.outcome, RecordOutcome::Failed);
        EXPECT_EQ(n.number, 0);
        // Clears the recorded read failure so the existence check is judged on its own reads.
        t.db().clearReadFailure();
        const RecordOutcome found = PCHEQUEANROESCRITURA(t.ctx(), "7", "A", 2024, 41, 0, 0);
        // Only a damaged PERCABE fails the existence check; with MAESTRO damaged, deed 41 is still
        // found.
        EXPECT_EQ(found, std::string(table) == "PERCABE" ? RecordOutcome::Failed : RecordOutcome::Done);
    }
}

// Both connections see deed 4 as the last and propose 5; the first insert wins, the late one gets
// Duplicate with 6 proposed, and the stored header stays in the month 3 statement.
TEST(DeedNumbering, TwoWorkstationsOneNumberOneDoneOneDuplicateWithTheNext) {
    test::TestDatabase t;
    test::AddAgentAndStatement(t.db(), {"7", 2024, 3, 0});
    test::Put(t.db(), db::DeclaraMap(), test::Statement({"7", 2024, 4, 0}));
    Recorded(t, "A", 4, 2024);
    auto second = t.openSecond();
    NullStatus status;
    // A second Context over the other connection, sharing the same dialogs.
    Context other{*second, t.dialogs(), status};
    const DeedNumber mine = PTRAEULTNROESCRITURA(t.ctx(), "7", 2024, "A");
    const DeedNumber theirs = PTRAEULTNROESCRITURA(other, "7", 2024, "A");
    ASSERT_EQ(mine.number, 5);
    ASSERT_EQ(theirs.number, 5);
    const DeedKey key{"7", "A", 5, 2024, 0, 0};
    EXPECT_EQ(PGRABACABECERA(other, key, 2024, 3, 0).outcome, RecordOutcome::Done);
    const HeaderInsert late = PGRABACABECERA(t.ctx(), key, 2024, 4, 0);
    EXPECT_EQ(late.outcome, RecordOutcome::Duplicate);
    EXPECT_EQ(late.proposedNumber, 6);
    EXPECT_EQ(test::Get(t.db(), db::PercabeMap(), Deed(key, {"7", 2024, 3, 0}))->decMes, 3);
}

}  // namespace
}  // namespace tarvi::deeds
