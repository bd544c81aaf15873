/*
 * Tests for the statement upkeep entries: PELIMINADDJJ deletes a statement, PMARCAPRESEN turns its
 * presented flag over, and PCHEQUEAPAGOS checks for slips without a payment date. Each test builds
 * its own TestDatabase, stores DECLARA and PERCABE rows with Put, calls one entry with `t.ctx()`,
 * then checks the returned RecordOutcome, the texts the dialogs showed and what stayed in the
 * tables. Failures are forced three ways: a second connection holding the file with a 50 ms busy
 * wait, scoped UnreadableTables, or a damaged PERCABE page.
 */
#include "statements/StatementUpkeep.h"

#include "statements/Footing.h"

#include "Rows.h"
#include "support/DamagedPage.h"
#include "support/OneRefusal.h"
#include "support/TestDatabase.h"
#include "support/UnreadableTables.h"

#include <gtest/gtest.h>

namespace tarvi::statements {
namespace {

using db::RecordOutcome;
using test::Deed;
using test::Put;

// The statement under test. Each neighbour differs from it in one key field only, and agent "71"
// shares its leading "7".
const StatementKey kMarch{"7", 2024, 3, 0};

// The statement's neighbours: deeds of another month, another sequence and another agent,
// one of them with an unpaid slip.
void AddNeighbours(db::Database& db) {
    // Every neighbour carries slip number 5, so a deletion or slip check that reached beyond
    // kMarch's own deeds would change the expected results.
    for (const auto& [deed, st] : {std::pair<DeedKey, StatementKey>{{"7", "A", 1, 2024, 0, 0}, {"7", 2024, 4, 0}},
                                   {{"7", "A", 2, 2024, 0, 1}, {"7", 2024, 3, 1}},
                                   {{"71", "A", 3, 2024, 0, 0}, {"71", 2024, 3, 0}}}) {
        auto d = Deed(deed, st);
        d.pCabBoleta = 5;
        Put(db, db::PercabeMap(), d);
    }
}

// Only a statement with no deeds at all is deleted. An annulled deed blocks the deletion as an
// active one does, and each case expects exactly the texts listed.
TEST(StatementUpkeep, DeletionCases) {
    struct Case {
        const char* name;
        bool statement;  // the row is stored
        const char* anula;  // a deed of the statement with this mark, or none
        RecordOutcome expected;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"no deeds", true, nullptr, RecordOutcome::Done, {"Eliminada!"}},
        {"an active deed", true, "", RecordOutcome::NoAction, {"Tiene Operaciones Cargadas. No puede Eliminar!"}},
        {"only an annulled deed", true, "S", RecordOutcome::NoAction,
         {"Tiene Operaciones Cargadas. No puede Eliminar!"}},
        {"already gone", false, nullptr, RecordOutcome::NotFound,
         {"La Declaración Jurada ya no existe: fue eliminada en otra estación de trabajo."}},
    };
    for (const Case& c : cases) {
        test::TestDatabase t;
        AddNeighbours(t.db());
        // Stored with the agent padded to "7  ", yet found under kMarch's "7".
        if (c.statement)
            Put(t.db(), db::DeclaraMap(), test::Statement({"7  ", 2024, 3, 0}));
        if (c.anula) {
            auto d = Deed({"7", "B", 9, 2024, 0, 4}, kMarch);  // its deed sequence is not looked at
            d.pCabAnula = c.anula;
            Put(t.db(), db::PercabeMap(), d);
        }
        EXPECT_EQ(PELIMINADDJJ(t.ctx(), kMarch), c.expected) << c.name;
        EXPECT_EQ(t.dialogs().texts(), c.messages) << c.name;
        // The row survives unless it was stored and the deletion returned Done. For "already gone"
        // nothing was stored, so the count must be 0.
        const bool kept = c.statement && c.expected != RecordOutcome::Done;
        EXPECT_EQ(test::Count(t.db(), "DECLARA"), kept ? 1 : 0) << c.name;
    }
}

TEST(StatementUpkeep, HeldFileDeletesNothingAndSaysSo) {
    test::TestDatabase t;
    Put(t.db(), db::DeclaraMap(), test::Statement(kMarch));
    auto other = t.openSecond();
    ASSERT_TRUE(other->begin());
    // The other connection's open transaction holds the file. The short wait makes the call give
    // up with Locked instead of hanging.
    t.db().setBusyTimeout(50);
    EXPECT_EQ(PELIMINADDJJ(t.ctx(), kMarch), RecordOutcome::Locked);
    // Released before counting, so the count itself is not blocked.
    other->rollback();
    test::ExpectTheOneRefusal(t.dialogs());
    EXPECT_EQ(test::Count(t.db(), "DECLARA"), 1);
}

// A statement whose deeds cannot be read (a damaged page) is no statement without deeds: it stays,
// and the box says that the file is damaged and how to restore it.
TEST(StatementUpkeep, DeedsThatCannotBeReadDeleteNothing) {
    test::TestDatabase t;
    Put(t.db(), db::DeclaraMap(), test::Statement(kMarch));
    Put(t.db(), db::PercabeMap(), Deed({"7", "A", 9, 2024, 0, 0}, kMarch));
    // A PERCABE page is damaged under the stored deed, so reading the deeds fails.
    test::DamageTablePageUnder(t.db(), "PERCABE");
    EXPECT_EQ(PELIMINADDJJ(t.ctx(), kMarch), RecordOutcome::Failed);
    test::ExpectDamageToldOnce(t.dialogs().texts());
    EXPECT_EQ(test::Count(t.db(), "DECLARA"), 1);
}

// Whether the statement has deeds or none, deeds that cannot be read are no "none": it stays.
TEST(StatementUpkeep, AStatementWhoseDeedsCannotBeReadIsNeverDeleted) {
    for (const bool withDeed : {false, true}) {
        SCOPED_TRACE(withDeed ? "with a deed" : "without deeds");
        test::TestDatabase t;
        Put(t.db(), db::DeclaraMap(), test::Statement(kMarch));
        if (withDeed)
            Put(t.db(), db::PercabeMap(), Deed({"7", "A", 9, 2024, 0, 0}, kMarch));
        // Starts as Done, so only a returned Failed passes the check below.
        RecordOutcome deleted = RecordOutcome::Done;
        {
            // The tables become readable again when this block ends, before DECLARA is counted.
            test::UnreadableTables unreadable(t.db(), {"PERCABE"});
            deleted = PELIMINADDJJ(t.ctx(), kMarch);
        }
        EXPECT_EQ(deleted, RecordOutcome::Failed);
        EXPECT_EQ(test::Count(t.db(), "DECLARA"), 1);
        ASSERT_EQ(t.dialogs().texts().size(), 1u);
        // Exactly one box is shown, and it is not the success text.
        EXPECT_EQ(t.dialogs().texts()[0].find("Eliminada!"), std::string::npos);
    }
}

// Deleted meanwhile by another workstation: said, nothing else happens.
TEST(StatementUpkeep, AStatementDeletedElsewhereIsSaid) {
    test::TestDatabase t;
    Put(t.db(), db::DeclaraMap(), test::Statement(kMarch));
    auto other = t.openSecond();
    // The row is gone before the call, as if another workstation had deleted it.
    ASSERT_TRUE(other->exec("DELETE FROM DECLARA"));
    EXPECT_EQ(PELIMINADDJJ(t.ctx(), kMarch), RecordOutcome::NotFound);
    ASSERT_EQ(t.dialogs().texts().size(), 1u);
    EXPECT_EQ(t.dialogs().texts()[0], LackText(t.db(), Lack::StatementGone, {}));
}

// Flag 0 becomes 1, 1 becomes 0, and 2 becomes 1. A missing key gives NotFound, an empty agent
// gives NoAction, and none of these calls shows a box.
TEST(StatementUpkeep, PresentedFlagTurnsOver) {
    test::TestDatabase t;
    Put(t.db(), db::DeclaraMap(), test::Statement(kMarch));
    auto two = test::Statement({"7", 2024, 4, 0});
    two.decPresentada = 2;
    Put(t.db(), db::DeclaraMap(), two);
    const auto flag = [&](const StatementKey& k) {
        return test::Get(t.db(), db::DeclaraMap(), test::Statement(k))->decPresentada;
    };
    ASSERT_EQ(PMARCAPRESEN(t.ctx(), kMarch), RecordOutcome::Done);
    EXPECT_EQ(flag(kMarch), 1);
    ASSERT_EQ(PMARCAPRESEN(t.ctx(), kMarch), RecordOutcome::Done);
    EXPECT_EQ(flag(kMarch), 0);
    ASSERT_EQ(PMARCAPRESEN(t.ctx(), {"7", 2024, 4, 0}), RecordOutcome::Done);
    EXPECT_EQ(flag({"7", 2024, 4, 0}), 1);
    EXPECT_EQ(PMARCAPRESEN(t.ctx(), {"7", 2024, 5, 0}), RecordOutcome::NotFound);
    EXPECT_EQ(PMARCAPRESEN(t.ctx(), {"", 2024, 3, 0}), RecordOutcome::NoAction);
    EXPECT_TRUE(t.dialogs().texts().empty());
}

// A slip counts as unpaid when its number is nonzero and it has no payment date, even on an
// annulled deed. Slip number 0 means there is no slip.
TEST(StatementUpkeep, UnpaidSlipCases) {
    struct Case {
        const char* name;
        int boleta;
        Date paid;
        const char* anula;
        int expected;
    };
    const Case cases[] = {
        {"slip without payment", 12, EmptyDate, "", 1},
        {"annulled, slip without payment", 12, EmptyDate, "S", 1},
        {"slip paid", 12, Date(2024, 3, 9), "", 0},
        {"no slip", 0, EmptyDate, "", 0},
    };
    for (const Case& c : cases) {
        test::TestDatabase t;
        AddNeighbours(t.db());
        auto d = Deed({"7", "A", 9, 2024, 0, 0}, kMarch);
        d.pCabBoleta = c.boleta;
        d.pCabBolFPago = c.paid;
        d.pCabAnula = c.anula;
        Put(t.db(), db::PercabeMap(), d);
        const UnpaidSlipCheck r = PCHEQUEAPAGOS(t.ctx(), kMarch);
        EXPECT_EQ(r.outcome, RecordOutcome::Done);
        EXPECT_EQ(r.result, c.expected) << c.name;
    }
    // With only the neighbours stored, no slip of kMarch exists and the result is 0.
    test::TestDatabase empty;
    AddNeighbours(empty.db());
    EXPECT_EQ(PCHEQUEAPAGOS(empty.ctx(), kMarch).result, 0);
}

// Deeds that could not be read are no "no unpaid slip": the check says it failed, and why.
TEST(StatementUpkeep, UnpaidSlipCheckThatCannotReadTheDeedsSaysSo) {
    test::TestDatabase t;
    auto d = Deed({"7", "A", 9, 2024, 0, 0}, kMarch);
    d.pCabBoleta = 12;
    Put(t.db(), db::PercabeMap(), d);

    {
        test::UnreadableTables unreadable(t.db(), {"PERCABE"});
        const UnpaidSlipCheck r = PCHEQUEAPAGOS(t.ctx(), kMarch);
        EXPECT_EQ(r.outcome, RecordOutcome::Failed);
        EXPECT_FALSE(r.error.empty());
    }
    // Another workstation holds the file past the busy wait.
    auto other = t.openSecond();
    // EXCLUSIVE also blocks reads, so even the read-only check must wait and then give up.
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    t.db().setBusyTimeout(50);
    const UnpaidSlipCheck busy = PCHEQUEAPAGOS(t.ctx(), kMarch);
    // Rolled back before the expectations, so the read at the end runs unblocked even when one of
    // them fails.
    ASSERT_TRUE(other->exec("ROLLBACK"));
    EXPECT_EQ(busy.outcome, RecordOutcome::Locked);
    EXPECT_NE(busy.error.find("otra estación"), std::string::npos) << busy.error;

    // Once the file can be read, the same deed's unpaid slip is found.
    const UnpaidSlipCheck read = PCHEQUEAPAGOS(t.ctx(), kMarch);
    EXPECT_EQ(read.outcome, RecordOutcome::Done);
    EXPECT_EQ(read.result, 1);
}

}  // namespace
}  // namespace tarvi::statements
