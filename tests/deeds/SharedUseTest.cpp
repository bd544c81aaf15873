// Two workstations on one deed: a statement presented meanwhile takes no change to its deeds, a
// save counts the lines stored by then, and a save over a later one of the same deed is refused.
#include "deeds/DeedAnnulment.h"
#include "deeds/DeedDeletion.h"
#include "deeds/DeedHeader.h"

#include "DeedFixture.h"
#include "statements/AnotherWorkstation.h"
#include "support/UnreadableTables.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvi::deeds {
namespace {

using db::RecordOutcome;
using test::kDeed;
using test::kStatement;

class SharedUseTest : public ::testing::Test {
protected:
    SharedUseTest() { test::AddDeedFixture(t.db()); }
    test::TestDatabase t;
};

// Each procedure that would change the deed, after the other workstation presented the
// statement: Presented, and not a row of any table changed (the header's own statement and,
// for a deed not stored yet, the statement it would join).
TEST_F(SharedUseTest, APresentedStatementRefusesEveryChangeToItsDeeds) {
    const DeedKey fresh{"7", "A", 12, 2024, 0, 0};
    const std::pair<const char*, std::function<RecordOutcome(Context&)>> changes[] = {
        {"new deed", [&](Context& c) { return PGRABACABECERA(c, fresh, 2024, 3, 0).outcome; }},
        {"header save", [](Context& c) { return PACTUALCABECERA(c, kDeed, Date(2024, 3, 9), 0, "X", 0, 0).outcome; }},
        {"totals refresh", [](Context& c) { return RefreshDeedTotals(c, kDeed); }},
        {"annulment", [](Context& c) { return PANULAESCRITURA(c, kDeed).outcome; }},
        {"re-activation", [](Context& c) { return PACTIVAESCRITURA(c, kDeed).outcome; }},
        {"annulled header", [](Context& c) { return PGRABAESCANULADA(c, kDeed, Date(2024, 3, 9), 2024, 3, 0, true); }},
        {"annulled new deed",
         [&](Context& c) { return PGRABAESCANULADA(c, fresh, Date(2024, 3, 9), 2024, 3, 0, false); }},
        {"deed deletion", [](Context& c) { return PELIMINAESCRITURA(c, kDeed).outcome; }},
        {"line deletion", [](Context& c) { return PELIMINADETALLE(c, kDeed, 2).outcome; }},
    };
    test::AnotherWorkstation other(t);
    other.present(kStatement);
    const test::Snapshot before = test::Take(t.db());
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(change(t.ctx()), RecordOutcome::Presented);
        const test::Snapshot after = test::Take(t.db());
        test::ExpectSameRows(db::PercabeMap(), before.headers, after.headers);
        test::ExpectSameRows(db::PerdetaMap(), before.lines, after.lines);
        test::ExpectSameRows(db::PerpadronMap(), before.groups, after.groups);
        test::ExpectSameRows(db::Perpadron1Map(), before.parcels, after.parcels);
        test::ExpectSameRows(db::ConstanciaMap(), before.certificates, after.certificates);
    }
    EXPECT_TRUE(t.dialogs().texts().empty()) << "the forms say it";
}

// Each act on a deed against each change another workstation makes after the form read what
// it shows: the act reads again, under its own lock, what it stands on, writes nothing and
// names the change (a form says it). A deed deleted meanwhile is never stored again; a deed
// read live and annulled meanwhile is not saved over.
TEST_F(SharedUseTest, EveryActReadsAgainWhatItStandsOn) {
    using statements::Lack;
    using Result = std::pair<RecordOutcome, Lack>;
    const DeedKey fresh{"7", "A", 12, 2024, 0, 0};
    DeedHeaderValues readLive;
    const struct {
        const char* name;
        bool onTheDeed;   // acts on the stored deed (not on a new one)
        bool needsLive;   // refused for a deed annulled meanwhile
        std::function<Result(Context&)> run;
    } acts[] = {
        {"new deed", false, false,
         [&](Context& c) {
             const HeaderInsert r = PGRABACABECERA(c, fresh, 2024, 3, 0);
             return Result{r.outcome, r.lack};
         }},
        {"annulled new deed", false, false,
         [&](Context& c) {
             Lack l = Lack::None;
             const RecordOutcome o = PGRABAESCANULADA(c, fresh, Date(2024, 3, 9), 2024, 3, 0, false, &l);
             return Result{o, l};
         }},
        {"new deed's save", true, true,
         [](Context& c) {
             const HeaderUpdate r = PACTUALCABECERA(c, kDeed, Date(2024, 3, 9), 0, "X", 0, 0);
             return Result{r.outcome, r.lack};
         }},
        {"modify save", true, true,
         [&](Context& c) {
             const HeaderUpdate r = PACTUALCABECERA(c, kDeed, Date(2024, 3, 9), 0, "X", 0, 0, &readLive);
             return Result{r.outcome, r.lack};
         }},
        {"totals refresh", true, false,
         [](Context& c) {
             Lack l = Lack::None;
             const RecordOutcome o = RefreshDeedTotals(c, kDeed, &l);
             return Result{o, l};
         }},
        {"annulment", true, false,
         [](Context& c) {
             const DeedRows r = PANULAESCRITURA(c, kDeed);
             return Result{r.outcome, r.lack};
         }},
        {"re-activation", true, false,
         [](Context& c) {
             const DeedRows r = PACTIVAESCRITURA(c, kDeed);
             return Result{r.outcome, r.lack};
         }},
        {"annulled header", true, false,
         [](Context& c) {
             Lack l = Lack::None;
             const RecordOutcome o = PGRABAESCANULADA(c, kDeed, Date(2024, 3, 9), 2024, 3, 0, true, &l);
             return Result{o, l};
         }},
        {"line deletion", true, false,
         [](Context& c) {
             const DeedRows r = PELIMINADETALLE(c, kDeed, 2);
             return Result{r.outcome, r.lack};
         }},
    };
    const char* const theDeed = " WHERE rtrim(MaeAgente) = '7' AND PCabEsPro = 'A' AND PCabEsNro = 10 AND "
                                "PCabEsAno = 2024 AND PCabEsBis = 0 AND PCabEsSec = 0";
    const struct {
        const char* name;
        std::string sql;
        Lack lack;
        bool ofTheDeed;
    } changes[] = {
        {"agent deleted", "DELETE FROM MAESTRO", Lack::AgentGone, false},
        {"statement deleted", "DELETE FROM DECLARA", Lack::StatementGone, false},
        {"deed deleted", std::string("DELETE FROM PERCABE") + theDeed, Lack::DeedGone, true},
        {"deed annulled", std::string("UPDATE PERCABE SET PCabAnula = 'S'") + theDeed, Lack::DeedAnnulled, true},
    };
    int refusals = 0;
    for (const auto& change : changes)
        for (const auto& act : acts) {
            if (change.ofTheDeed && (!act.onTheDeed || (change.lack == Lack::DeedAnnulled && !act.needsLive)))
                continue;
            SCOPED_TRACE(std::string(act.name) + ", " + change.name);
            test::TestDatabase db;
            test::AddDeedFixture(db.db());
            ASSERT_EQ(PTRAEPERCE(db.ctx(), kDeed, readLive), RecordOutcome::Done);
            test::AnotherWorkstation other(db);
            ASSERT_TRUE(other.db->exec(change.sql));
            const test::Snapshot before = test::Take(db.db());
            const Result r = act.run(db.ctx());
            EXPECT_EQ(r.second, change.lack);
            EXPECT_EQ(r.first, statements::OutcomeOfLack(change.lack));
            const test::Snapshot after = test::Take(db.db());
            test::ExpectSameRows(db::PercabeMap(), before.headers, after.headers);
            test::ExpectSameRows(db::PerdetaMap(), before.lines, after.lines);
            test::ExpectSameRows(db::PerpadronMap(), before.groups, after.groups);
            test::ExpectSameRows(db::Perpadron1Map(), before.parcels, after.parcels);
            test::ExpectSameRows(db::ConstanciaMap(), before.certificates, after.certificates);
            EXPECT_TRUE(db.dialogs().texts().empty()) << "the forms say it";
            ++refusals;
        }
    EXPECT_EQ(refusals, 9 + 9 + 7 + 2);
}

// A line's deletion and its header's totals are one change: when the totals cannot be
// rewritten the line stays, with its groups.
TEST_F(SharedUseTest, ALineDeletionWhoseTotalsCannotBeRewrittenKeepsTheLine) {
    ASSERT_TRUE(t.db().exec("CREATE TEMP TRIGGER TotalsRefused BEFORE UPDATE ON PERCABE "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const test::Snapshot before = test::Take(t.db());
    const DeedRows done = PELIMINADETALLE(t.ctx(), kDeed, 2);
    EXPECT_EQ(done.outcome, RecordOutcome::Failed);
    EXPECT_EQ(done.lines, 0);
    const test::Snapshot after = test::Take(t.db());
    test::ExpectSameRows(db::PercabeMap(), before.headers, after.headers);
    test::ExpectSameRows(db::PerdetaMap(), before.lines, after.lines);
    test::ExpectSameRows(db::PerpadronMap(), before.groups, after.groups);
    test::ExpectSameRows(db::Perpadron1Map(), before.parcels, after.parcels);
}

// Totals summed from a walk of the lines that stopped on an error are never written.
TEST_F(SharedUseTest, TotalsAreNotRewrittenFromLinesThatCouldNotBeRead) {
    const test::Snapshot before = test::Take(t.db());
    RecordOutcome refreshed = RecordOutcome::Done;
    {
        test::UnreadableTables unreadable(t.db(), {"PERDETA"});
        refreshed = RefreshDeedTotals(t.ctx(), kDeed);
    }
    EXPECT_EQ(refreshed, RecordOutcome::Failed);
    test::ExpectSameRows(db::PercabeMap(), before.headers, test::Take(t.db()).headers);
}

// The editor read the deed with one line; meanwhile the other workstation stored a second one.
// The save counts and totals both, as they are stored when it writes.
TEST_F(SharedUseTest, TheSaveCountsAndTotalsTheLinesStoredWhenItWrites) {
    const DeedKey deed{"7", "B", 40, 2024, 0, 0};
    test::Put(t.db(), db::PercabeMap(), test::Deed(deed, kStatement));
    auto first = test::Line(deed, 1);
    first.pDetPercibe = "S";
    first.pDetImpSel = Money::fromUnits(310);
    test::Put(t.db(), db::PerdetaMap(), first);
    DeedHeaderValues read;
    ASSERT_EQ(PTRAEPERCE(t.ctx(), deed, read), RecordOutcome::Done);

    test::AnotherWorkstation other(t);
    auto added = test::Line(deed, 2);
    added.pDetPercibe = "S";
    added.pDetImpSel = Money::fromUnits(1000);
    test::Put(*other.db, db::PerdetaMap(), added);

    const HeaderUpdate up = PACTUALCABECERA(t.ctx(), deed, Date(2024, 3, 9), 0, "PAGADOR", 0, 0, &read);
    ASSERT_EQ(up.outcome, RecordOutcome::Done);
    EXPECT_EQ(up.total, Money::fromUnits(1310));
    const auto h = test::Get(t.db(), db::PercabeMap(), test::Deed(deed, kStatement));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->pCabCantOper, 2);
    EXPECT_EQ(h->pCabTotalSel, Money::fromUnits(1310));
}

// The other workstation saved the deed after this one read it: this save is refused and that
// save stays. Blanks after a text are no change; a header removed meanwhile is told as removed.
TEST_F(SharedUseTest, ASaveOverALaterSaveOfTheSameDeedIsRefused) {
    DeedHeaderValues read;
    ASSERT_EQ(PTRAEPERCE(t.ctx(), kDeed, read), RecordOutcome::Done);
    test::AnotherWorkstation other(t);

    other.db->exec("UPDATE PERCABE SET PCabPadNom = rtrim(PCabPadNom) || '   ' WHERE PCabEsNro = 10");
    EXPECT_EQ(PACTUALCABECERA(t.ctx(), kDeed, Date(2024, 3, 9), 0, "", 4, 0, &read).outcome, RecordOutcome::Done);
    ASSERT_EQ(PTRAEPERCE(t.ctx(), kDeed, read), RecordOutcome::Done);

    ASSERT_EQ(PACTUALCABECERA(other.ctx, kDeed, Date(2024, 3, 20), 20111111112, "OTRO PAGADOR", 9, 0).outcome,
              RecordOutcome::Done);
    t.dialogs().clear();
    const HeaderUpdate mine = PACTUALCABECERA(t.ctx(), kDeed, Date(2024, 3, 9), 0, "MIO", 4, 0, &read);
    EXPECT_EQ(mine.outcome, RecordOutcome::Changed);
    EXPECT_TRUE(t.dialogs().texts().empty());
    auto stored = test::Get(t.db(), db::PercabeMap(), test::Deed(kDeed, kStatement));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pCabPadNom, "OTRO PAGADOR");
    EXPECT_EQ(stored->pCabFecha, Date(2024, 3, 20));

    ASSERT_EQ(PTRAEPERCE(t.ctx(), kDeed, read), RecordOutcome::Done);
    other.db->exec("DELETE FROM PERCABE WHERE PCabEsNro = 10 AND PCabEsPro = 'A' AND PCabEsAno = 2024 "
                   "AND PCabEsBis = 0 AND PCabEsSec = 0 AND MaeAgente = '7'");
    const HeaderUpdate gone = PACTUALCABECERA(t.ctx(), kDeed, Date(2024, 3, 9), 0, "MIO", 4, 0, &read);
    EXPECT_EQ(gone.outcome, RecordOutcome::NotFound);
    EXPECT_EQ(gone.lack, statements::Lack::DeedGone);
    EXPECT_EQ(test::Count(t.db(), "PERCABE"), 6) << "only the neighbours: the deed is not stored again";
}

// A busy file at the start is said as such, never as a fault, and no line count is made up.
TEST_F(SharedUseTest, AHeldFileIsLockedAndSaysNothingOfTheLines) {
    test::AnotherWorkstation other(t);
    ASSERT_TRUE(other.db->begin());
    t.db().setBusyTimeout(50);
    const HeaderUpdate up = PACTUALCABECERA(t.ctx(), kDeed, Date(2024, 3, 9), 0, "X", 0, 1);
    other.db->rollback();
    EXPECT_EQ(up.outcome, RecordOutcome::Locked);
    EXPECT_EQ(up.lines, -1);
    EXPECT_TRUE(t.dialogs().texts().empty()) << "not \"No tiene Operaciones Grabadas!\"";
}

}  // namespace
}  // namespace tarvi::deeds
