// Annulment, re-activation, deletion and line deletion touch exactly the deed's rows.
#include "deeds/DeedAnnulment.h"
#include "deeds/DeedDeletion.h"

#include "DeedFixture.h"
#include "support/UnreadableTables.h"

#include <gtest/gtest.h>

namespace tarvi::deeds {
namespace {

using db::RecordOutcome;
using test::kDeed;
using test::OfDeed;

// Every test starts from a fresh TestDatabase loaded with the deed fixture. `before` is the
// snapshot taken straight after loading, and each test compares its rows against that starting
// state.
class DeedRowsTest : public ::testing::Test {
protected:
    test::TestDatabase t;
    test::Snapshot before;
    // The fixture has to be added before the snapshot is taken. Otherwise every fixture row would
    // show up as a difference in the comparisons.
    void SetUp() override {
        test::AddDeedFixture(t.db());
        before = test::Take(t.db());
    }
};

TEST_F(DeedRowsTest, AnnulMarksLinesHeaderAndCertificatesThenActivateClearsThem) {
    DeedKey asked = kDeed;
    // The protocol is asked with a trailing blank, while every later check selects rows by kDeed
    // without it. So the call must find the stored deed whatever that trailing blank.
    asked.protocol = "A ";
    const DeedRows a = PANULAESCRITURA(t.ctx(), asked);
    ASSERT_EQ(a.outcome, RecordOutcome::Done);
    EXPECT_EQ(a.lines, 3);
    EXPECT_EQ(a.headers, 1);
    EXPECT_EQ(a.certificates, 2);
    auto after = test::Take(t.db());
    // The rows of the other fixture deeds are compared with the starting snapshot.
    test::ExpectNeighboursUnchanged(before, after);
    for (const auto& l : OfDeed(after.lines, kDeed))
        EXPECT_EQ(l.pDetAnula, l.pDetNro > 0 ? 1 : 0) << l.pDetNro;
    EXPECT_EQ(OfDeed(after.headers, kDeed).at(0).pCabAnula, "S");
    EXPECT_EQ(OfDeed(after.headers, kDeed).at(0).pCabTotalSel, Money::fromUnits(25));
    for (const auto& c : OfDeed(after.certificates, kDeed))
        EXPECT_EQ(c.constaAnu, 1);
    // Annulment leaves the parcels as they were, unlike deletion further down, which removes some
    // of them.
    test::ExpectSameRows(db::Perpadron1Map(), before.parcels, after.parcels);

    // Annulling twice gives the same rows.
    ASSERT_EQ(PANULAESCRITURA(t.ctx(), kDeed).outcome, RecordOutcome::Done);
    test::ExpectSameRows(db::PerdetaMap(), after.lines, test::Take(t.db()).lines);

    // Re-activation must bring headers, lines and certificates back to exactly the starting
    // snapshot, so annulling and then activating is a full round trip.
    ASSERT_EQ(PACTIVAESCRITURA(t.ctx(), kDeed).outcome, RecordOutcome::Done);
    after = test::Take(t.db());
    test::ExpectNeighboursUnchanged(before, after);
    test::ExpectSameRows(db::PercabeMap(), before.headers, after.headers);
    test::ExpectSameRows(db::PerdetaMap(), before.lines, after.lines);
    test::ExpectSameRows(db::ConstanciaMap(), before.certificates, after.certificates);
}

// A paid slip is money the statement counts: a deed whose payment is stored keeps every row.
TEST_F(DeedRowsTest, ADeedWhoseSlipIsPaidIsNeverDeleted) {
    // A slip number, a payment date and an amount are written on the header, which is matched only
    // by its number. This makes kDeed a deed with a stored payment.
    t.exec("UPDATE PERCABE SET PCabBoleta = 46, PCabBolFPago = '2024-03-10', PCabBolImporte = 15000000 "
           "WHERE PCabEsNro = " + std::to_string(kDeed.number));
    // The snapshot is taken again so that the comparisons below already include the payment just
    // written.
    before = test::Take(t.db());
    const DeedRows d = PELIMINAESCRITURA(t.ctx(), kDeed);
    EXPECT_EQ(d.outcome, RecordOutcome::NoAction);
    // keptPaidSlip reports which slip stopped the deletion: the 46 written above.
    EXPECT_EQ(d.keptPaidSlip, 46);
    // Every kind of row counts zero: nothing was deleted, not even the lines.
    EXPECT_EQ(d.lines + d.headers + d.groups + d.parcels, 0);
    const auto after = test::Take(t.db());
    test::ExpectSameRows(db::PercabeMap(), before.headers, after.headers);
    test::ExpectSameRows(db::PerdetaMap(), before.lines, after.lines);
    test::ExpectSameRows(db::Perpadron1Map(), before.parcels, after.parcels);
}

TEST_F(DeedRowsTest, DeleteDeedTakesLinesHeaderGroupsAndParcelsButNotCertificates) {
    const DeedRows d = PELIMINAESCRITURA(t.ctx(), kDeed);
    ASSERT_EQ(d.outcome, RecordOutcome::Done);
    EXPECT_EQ(d.lines, 3);
    EXPECT_EQ(d.headers, 1);
    EXPECT_EQ(d.groups, 3);
    EXPECT_EQ(d.parcels, 6);
    const auto after = test::Take(t.db());
    test::ExpectNeighboursUnchanged(before, after);
    EXPECT_TRUE(OfDeed(after.headers, kDeed).empty());
    EXPECT_TRUE(OfDeed(after.groups, kDeed).empty());
    ASSERT_EQ(OfDeed(after.lines, kDeed).size(), 1u);  // PDetNro 0 stays
    EXPECT_EQ(OfDeed(after.parcels, kDeed).size(), 3u);  // PPadLin 0 stays
    // Certificates are not touched by deletion, whereas annulment marks them.
    EXPECT_EQ(OfDeed(after.certificates, kDeed).size(), 2u);

    // A deed number absent from the fixture gives NotFound.
    EXPECT_EQ(PELIMINAESCRITURA(t.ctx(), {"7", "A", 999, 2024, 0, 0}).outcome, RecordOutcome::NotFound);
    // The same deed number with an empty first key field gives NoAction instead. The check that
    // follows confirms neither call changed any row.
    EXPECT_EQ(PELIMINAESCRITURA(t.ctx(), {"", "A", 10, 2024, 0, 0}).outcome, RecordOutcome::NoAction);
    test::ExpectNeighboursUnchanged(before, test::Take(t.db()));
}

TEST_F(DeedRowsTest, LineDeletionTakesItsCodesGroupsOnlyWithTheLastLineOfTheCode) {
    struct Step {
        int line;
        RecordOutcome outcome;
        int groups, parcels;  // deleted with it
        std::size_t linesLeft, groupsLeft;
        int counted;  // the header's count after it: its lines numbered above 0
    };
    const Step steps[] = {
        {2, RecordOutcome::Done, 1, 2, 3, 2, 2},      // code 5: its one line, its group goes
        {1, RecordOutcome::Done, 0, 0, 2, 2, 1},      // code 1: line 3 keeps the groups
        {99, RecordOutcome::NotFound, 0, 0, 2, 2, 1}, // no such line: nothing at all
        {3, RecordOutcome::Done, 2, 4, 1, 0, 0},      // the last line of code 1
    };
    // All steps share one database and run in order, so each expectation assumes the steps before
    // it have run. Moving a step changes the expected values of every step after it.
    for (const Step& s : steps) {
        const DeedRows r = PELIMINADETALLE(t.ctx(), kDeed, s.line);
        EXPECT_EQ(r.outcome, s.outcome) << s.line;
        EXPECT_EQ(r.groups, s.groups) << s.line;
        EXPECT_EQ(r.parcels, s.parcels) << s.line;
        const auto after = test::Take(t.db());
        EXPECT_EQ(OfDeed(after.lines, kDeed).size(), s.linesLeft) << s.line;
        EXPECT_EQ(OfDeed(after.groups, kDeed).size(), s.groupsLeft) << s.line;
        test::ExpectNeighboursUnchanged(before, after);
        // The header's count and total follow in the same commit (its lines perceive nothing).
        const auto header = OfDeed(after.headers, kDeed);
        ASSERT_EQ(header.size(), 1u);
        EXPECT_EQ(header[0].pCabCantOper, s.counted) << s.line;
        // The total is expected to be empty after every step, including the NotFound one, which
        // changed nothing.
        EXPECT_EQ(header[0].pCabTotalSel, Money{}) << s.line;
    }
}

TEST_F(DeedRowsTest, HeldFileChangesNothing) {
    // The second connection opens a transaction and keeps it open while the three calls run
    // against the file.
    auto other = t.openSecond();
    ASSERT_TRUE(other->begin());
    // With a short busy timeout, each procedure returns Locked instead of waiting for the other
    // connection.
    t.db().setBusyTimeout(50);
    EXPECT_EQ(PANULAESCRITURA(t.ctx(), kDeed).outcome, RecordOutcome::Locked);
    EXPECT_EQ(PELIMINAESCRITURA(t.ctx(), kDeed).outcome, RecordOutcome::Locked);
    EXPECT_EQ(PELIMINADETALLE(t.ctx(), kDeed, 1).outcome, RecordOutcome::Locked);
    // The other transaction is rolled back before the snapshot, so reading the tables is not
    // blocked.
    other->rollback();
    const auto after = test::Take(t.db());
    test::ExpectSameRows(db::PerdetaMap(), before.lines, after.lines);
    test::ExpectSameRows(db::PercabeMap(), before.headers, after.headers);
}

TEST_F(DeedRowsTest, FaultMidwayRollsTheDeletionBack) {
    // The trigger aborts only the deletion of the parcel with PPadNro 3. Lines, headers and groups
    // have already been deleted by then within the same attempt, and must all come back.
    t.exec("CREATE TRIGGER fault BEFORE DELETE ON PERPADRON1 WHEN OLD.PPadNro = 3 "
           "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_EQ(PELIMINAESCRITURA(t.ctx(), kDeed).outcome, RecordOutcome::Failed);
    const auto after = test::Take(t.db());
    test::ExpectSameRows(db::PerdetaMap(), before.lines, after.lines);
    test::ExpectSameRows(db::PercabeMap(), before.headers, after.headers);
    test::ExpectSameRows(db::PerpadronMap(), before.groups, after.groups);
}

// A deletion whose lines cannot be read stops and keeps everything: before, a deed's header went
// while its lines stayed behind, and a line that could not be read was "not found".
TEST_F(DeedRowsTest, UnreadableLinesStopTheDeletionsAndKeepEveryRow) {
    {
        // While this object lives, reads of PERDETA are refused. Both deletions must report
        // Failed, never NotFound.
        test::UnreadableTables unreadable(t.db(), {"PERDETA"});
        EXPECT_EQ(PELIMINAESCRITURA(t.ctx(), kDeed).outcome, RecordOutcome::Failed);
        EXPECT_EQ(PELIMINADETALLE(t.ctx(), kDeed, 1).outcome, RecordOutcome::Failed);
        // A positive refusal count shows that the lines were actually read and refused, so Failed
        // came from that refusal.
        EXPECT_GT(unreadable.refused(), 0);
    }
    // The snapshot is taken after the block closes, once PERDETA can be read again.
    const auto after = test::Take(t.db());
    test::ExpectSameRows(db::PerdetaMap(), before.lines, after.lines);
    test::ExpectSameRows(db::PercabeMap(), before.headers, after.headers);
    test::ExpectSameRows(db::PerpadronMap(), before.groups, after.groups);
}

}  // namespace
}  // namespace tarvi::deeds
