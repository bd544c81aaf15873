/*
 * Checks PGENERARECTIF, which writes the statement row of a new sequence and copies the saved deed
 * headers of the sequence below it. Each header brings its lines, and the parcel groups and
 * parcels of those lines' operation codes, all under the new sequence. The Rectify fixture stores
 * one statement with two saved deeds, their lines, a group and a certificate, plus deeds of
 * another month and another agent that must stay out. ExpectSameRow compares rows field by field
 * through a record map, so a field the copy drops or alters fails by name. The other tests expect
 * refusals, clashes, injected write faults, unreadable tables and a file held by another
 * workstation to leave every table as it was.
 */
#include "statements/Rectification.h"

#include "Rows.h"
#include "support/TestDatabase.h"
#include "support/UnreadableTables.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvi::statements {
namespace {

using db::RecordOutcome;
constexpr auto Deed = test::SavedDeed;  // a never-saved header counts for nothing
using test::Line;
using test::Put;

const StatementKey kSeq0{"7", 2024, 3, 0};
const StatementKey kSeq1{"7", 2024, 3, 1};
// The fields run in this order: agent, protocol, number, year, bis, and the deed's own sequence.
const DeedKey kA10{"7", "A", 10, 2024, 0, 0};
const DeedKey kA12{"7", "A", 12, 2024, 0, 5};  // its own sequence is not its statement's

// Every header field gets a distinct value, so a copy that loses or changes any field fails
// ExpectSameRow. The paid amount 100000 deliberately differs from the total 123456.
db::PercabeRecord FullDeed() {
    auto d = Deed(kA10, kSeq0);
    d.pCabFecha = Date(2024, 3, 4);
    d.pCabMes = 3;
    d.pCabAno = 2024;
    d.pCabTotalSel = Money::fromRaw(123456);
    d.pCabCantOper = 2;
    d.pCabAnula = "S";
    d.pCabFecGraba = Date(2024, 3, 5);
    d.pCabImpreso = 1;
    d.pCabBoleta = 12;
    d.pCabBolFPago = Date(2024, 3, 6);
    d.pCabBolNLiq = 77;
    d.pCabBolALiq = 2024;
    d.pCabBolImporte = Money::fromRaw(100000);  // paid before the deed's later lines
    d.pCabNroCons = 950;
    d.pCabAnoCons = 2024;
    d.pCabPadNro = 31;
    d.pCabPadCuit = 20123456789;
    d.pCabPadNom = "PAGADOR";
    return d;
}

// Every line field is filled the same way. Operation code 3 makes the fixture's code-3 group
// follow this line into a copy.
db::PerdetaRecord FullLine(int number) {
    auto l = Line(kA10, number, 3);
    l.pDetOperaDesc = "COMPRAVENTA";
    l.pDetTipo = 1;
    l.pDetAlic = Money::fromRaw(150);
    l.pDetSujeto = 2;
    l.pDetProvin = "SF";
    l.pDetFecInst = Date(2024, 3, 1);
    l.pDetFecVen = Date(2024, 3, 30);
    l.pDetValFis = Money::fromUnits(1000);
    l.pDetCantAno = 3;
    l.pDetMasDe = 1;
    l.pDetBImp = Money::fromUnits(900);
    l.pDetImpCalc = Money::fromRaw(13500);
    l.pDetTipExe = 2;
    l.pDetResNro = 4;
    l.pDetResAno = 2023;
    l.pDetPorExe = Money::fromUnits(50);
    l.pDetFecRes = Date(2023, 5, 5);
    l.pDetPerDes = 1;
    l.pDetPerHas = 12;
    l.pDetLiqNro = 8;
    l.pDetLiqAno = 2024;
    l.pDetPlanNro = 9;
    l.pDetPlanAno = 2022;
    l.pDetImpDeu = Money::fromUnits(5);
    l.pDetImpSel = Money::fromRaw(61728);
    l.pDetAnula = 1;
    l.pDetObs = "OBS";
    l.pDetPercibe = "S";
    l.pDetNoPerc = 1;
    l.pDetOperaCalc = "X";
    l.pDetExCuil = 27111111113;
    return l;
}

class Rectify : public ::testing::Test {
protected:
    test::TestDatabase t;
    void SetUp() override {
        auto& db = t.db();
        t.exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('7')");
        auto s = test::Statement(kSeq0);
        // The copy's statement row is expected without this count; the first test compares it
        // against a bare statement.
        s.decCantEsc = 2;
        Put(db, db::DeclaraMap(), s);
        Put(db, db::PercabeMap(), FullDeed());
        Put(db, db::PerdetaMap(), FullLine(1));
        Put(db, db::PerdetaMap(), FullLine(4));
        Put(db, db::PercabeMap(), Deed(kA12, kSeq0));
        Put(db, db::PerdetaMap(), Line(kA12, 1));
        Put(db, db::PerpadronMap(), test::Group(kA10, 1, 3));
        Put(db, db::ConstanciaMap(), test::Certificate(kA10, 2024, 950));
        // Neighbours: another month and another agent.
        Put(db, db::PercabeMap(), Deed({"7", "A", 20, 2024, 0, 0}, {"7", 2024, 4, 0}));
        Put(db, db::PercabeMap(), Deed({"71", "A", 10, 2024, 0, 0}, {"71", 2024, 3, 0}));
    }
    std::vector<db::PercabeRecord> deeds() { return test::All(t.db(), db::PercabeMap()); }
    std::vector<db::PerdetaRecord> lines() { return test::All(t.db(), db::PerdetaMap()); }
};

// Each map field holds a member pointer in a variant; std::visit reads that member from both rows
// and reports the field's name on a mismatch.
template <class R>
void ExpectSameRow(const db::RecordMap<R>& map, const R& a, const R& b) {
    for (const auto& f : map.fields())
        std::visit([&](auto m) { EXPECT_EQ(a.*m, b.*m) << f.name; }, f.member);
}

TEST_F(Rectify, CopiesHeadersAndLinesReKeyedAndLeavesTheEarlierRows) {
    const auto deedsBefore = deeds();
    const auto linesBefore = lines();
    // With EmptyDate as due date, the new statement row should equal a bare statement apart from
    // its period text and number.
    const Rectification r = PGENERARECTIF(t.ctx(), kSeq1, EmptyDate);
    ASSERT_EQ(r.outcome, RecordOutcome::Done);
    // Two deeds (A 10 and A 12) and three lines (1 and 4 of A 10, 1 of A 12); the April deed and
    // agent 71's deed are not copied.
    EXPECT_EQ(r.deeds, 2);
    EXPECT_EQ(r.lines, 3);

    const auto s = *test::Get(t.db(), db::DeclaraMap(), test::Statement(kSeq1));
    auto expected = test::Statement(kSeq1);
    // For sequence 1: 2024*1000 + 3*10 + 1 = 2024031.
    expected.decPeriodo = "2024/03-1";
    expected.decPeriNro = 2024031;
    ExpectSameRow(db::DeclaraMap(), s, expected);

    // Only the sequence fields change: the deed's own PCabEsSec and the statement's DecSec both
    // become 1, and everything else matches FullDeed.
    auto copy = FullDeed();
    copy.pCabEsSec = 1;
    copy.decSec = 1;
    ExpectSameRow(db::PercabeMap(), *test::Get(t.db(), db::PercabeMap(), copy), copy);
    EXPECT_EQ(test::Get(t.db(), db::PercabeMap(), copy)->pCabBolImporte, Money::fromRaw(100000))
        << "the copy paid what its source paid, not its total";
    // Lines are keyed by their deed, so only their PCabEsSec moves to 1.
    for (int n : {1, 4}) {
        auto line = FullLine(n);
        line.pCabEsSec = 1;
        ExpectSameRow(db::PerdetaMap(), *test::Get(t.db(), db::PerdetaMap(), line), line);
    }
    // A 12 keeps its lines although its own sequence is not its statement's.
    auto a12 = Deed(kA12, kSeq1);
    // Deed builds A 12 with its own sequence 5; its copy's key takes the new sequence 1 instead.
    a12.pCabEsSec = 1;
    EXPECT_TRUE(test::Get(t.db(), db::PercabeMap(), a12));
    auto a12line = Line(kA12, 1);
    a12line.pCabEsSec = 1;
    EXPECT_TRUE(test::Get(t.db(), db::PerdetaMap(), a12line));

    // Earlier rows unchanged; no certificates copied.
    for (const auto& before : deedsBefore)
        ExpectSameRow(db::PercabeMap(), *test::Get(t.db(), db::PercabeMap(), before), before);
    for (const auto& before : linesBefore)
        ExpectSameRow(db::PerdetaMap(), *test::Get(t.db(), db::PerdetaMap(), before), before);
    // Exactly two headers and three lines were added, and none were removed or changed.
    EXPECT_EQ(deeds().size(), deedsBefore.size() + 2);
    EXPECT_EQ(lines().size(), linesBefore.size() + 3);
    // The count is the original group plus its one copy.
    EXPECT_EQ(test::Count(t.db(), "PERPADRON"), 2) << "the group of A 10's code 3 comes along";
    // The certificate stays single: certificates are not copied.
    EXPECT_EQ(test::Count(t.db(), "CONSTANCIA"), 1);
}

// Every copied deed brings its lines, read by the deed's own key whatever its PCabEsSec, and
// the parcel groups and parcels of those lines' codes, all under the new key.
TEST(Rectification, EachDeedBringsItsLinesAndTheirParcelsUnderTheNewKey) {
    struct Case {
        const char* what;
        StatementKey source;  // the statement rectified
        DeedKey deed;         // its deed, with the deed's own PCabEsSec
    };
    // Cases: the deed's sequence equals the statement's; a bis deed of sequence 0 under statement
    // sequence 1; a protocol B deed of sequence 0 under statement sequence 1; a deed of sequence 5
    // under statement sequence 0. In each case the copy takes the new statement sequence.
    const std::vector<Case> cases = {
        {"own sequence is the statement's", {"7", 2024, 3, 0}, {"7", "A", 10, 2024, 0, 0}},
        {"bis deed of older data", {"7", 2024, 5, 1}, {"7", "A", 57, 2024, 1, 0}},
        {"deed of an upgraded file", {"7", 2024, 6, 1}, {"7", "B", 60, 2024, 0, 0}},
        {"own sequence above the statement's", {"7", 2024, 7, 0}, {"7", "A", 12, 2024, 0, 5}},
    };
    for (const Case& c : cases) {
        test::TestDatabase t;
        auto& db = t.db();
        t.exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('7')");
        Put(db, db::DeclaraMap(), test::Statement(c.source));
        Put(db, db::PercabeMap(), Deed(c.deed, c.source));
        Put(db, db::PerdetaMap(), Line(c.deed, 1, 3));   // a real-estate sale
        Put(db, db::PerdetaMap(), Line(c.deed, 2, 40));  // an operation without parcels
        // Group 1 (code 3) is confirmed with a total, and group 2 (code 3) is not; both must be
        // copied exactly as they are. Group 3 has code 77, which no line uses, so it has no copy.
        auto confirmed = test::Group(c.deed, 1, 3);
        confirmed.pPadTotal = Money::fromRaw(1'500'000'000);
        confirmed.pPadConfir = "S";
        Put(db, db::PerpadronMap(), confirmed);
        Put(db, db::PerpadronMap(), test::Group(c.deed, 2, 3));   // not confirmed: kept so
        Put(db, db::PerpadronMap(), test::Group(c.deed, 3, 77));  // no line of its code
        std::vector<db::Perpadron1Record> parcels;
        // Five parcels: three in group 1, one in group 2 and one in group 3. Only the four of
        // groups 1 and 2 should be copied.
        for (auto [group, line] : {std::pair{1, 0}, {1, 1}, {1, 2}, {2, 1}, {3, 1}}) {
            auto p = test::Parcel(c.deed, group, line);
            p.pPadPadLet = "B";
            p.pPadTInmue = "U";
            p.pPadFecReg = Date(2024, 2, 1);
            p.pPadParteInd = Money::fromUnits(50);
            // Adding the line number makes each parcel's amount distinct, so a parcel copied onto
            // the wrong row shows.
            p.pPadImporte = Money::fromRaw(750'000'000 + line);
            Put(db, db::Perpadron1Map(), p);
            parcels.push_back(p);
        }

        // The rectification is the source sequence plus one: 1 for the first case, 2 for the bis
        // case.
        const StatementKey next{c.source.agent, c.source.year, c.source.month, c.source.sequence + 1};
        const Rectification r = PGENERARECTIF(t.ctx(), next, EmptyDate);
        ASSERT_EQ(r.outcome, RecordOutcome::Done) << c.what;
        EXPECT_EQ(r.deeds, 1) << c.what;
        EXPECT_EQ(r.lines, 2) << c.what;
        // Two groups and four parcels follow from the code-3 groups 1 and 2 worked out above.
        EXPECT_EQ(r.groups, 2) << c.what;
        EXPECT_EQ(r.parcels, 4) << c.what;

        DeedKey copied = c.deed;
        copied.sequence = next.sequence;
        auto header = Deed(copied, next);
        EXPECT_TRUE(test::Get(db, db::PercabeMap(), header)) << c.what;
        for (int n : {1, 2})
            EXPECT_TRUE(test::Get(db, db::PerdetaMap(), Line(copied, n))) << c.what << " line " << n;
        for (auto source : test::All(db, db::PerpadronMap())) {
            // This skips the copies themselves, already under the new sequence, and the code-77
            // group, which has none.
            if (source.pCabEsSec == next.sequence || source.pPadOperaNro == 77)
                continue;
            // Only the sequence differs; confirmation, total and every other group field must
            // match the source.
            source.pCabEsSec = next.sequence;
            const auto group = test::Get(db, db::PerpadronMap(), source);
            ASSERT_TRUE(group) << c.what << " group " << source.pPadNro;
            ExpectSameRow(db::PerpadronMap(), *group, source);
        }
        for (auto source : parcels) {
            if (source.pPadNro == 3)
                continue;
            source.pCabEsSec = next.sequence;
            const auto parcel = test::Get(db, db::Perpadron1Map(), source);
            ASSERT_TRUE(parcel) << c.what << " parcel " << source.pPadNro << "/" << source.pPadLin;
            ExpectSameRow(db::Perpadron1Map(), *parcel, source);
        }
        // The code-77 group must have no copy under the new key.
        EXPECT_FALSE(test::Get(db, db::PerpadronMap(), test::Group(copied, 3, 77))) << c.what;
        // There are 3 groups plus 2 copies, giving 5, and 5 parcels plus 4 copies, giving 9.
        EXPECT_EQ(test::Count(db, "PERPADRON"), 5) << c.what;
        EXPECT_EQ(test::Count(db, "PERPADRON1"), 9) << c.what;
    }
}

TEST_F(Rectify, RefusalsAndFaultsLeaveNothing) {
    const auto deedsBefore = deeds().size();
    const auto linesBefore = lines().size();
    const auto unchanged = [&] {
        EXPECT_EQ(deeds().size(), deedsBefore);
        EXPECT_EQ(lines().size(), linesBefore);
    };
    // Sequence 10, sequence 0 and an empty agent are each refused with NoAction, and nothing is
    // written.
    EXPECT_EQ(PGENERARECTIF(t.ctx(), {"7", 2024, 3, 10}, EmptyDate).outcome, RecordOutcome::NoAction);
    EXPECT_EQ(PGENERARECTIF(t.ctx(), {"7", 2024, 3, 0}, EmptyDate).outcome, RecordOutcome::NoAction);
    EXPECT_EQ(PGENERARECTIF(t.ctx(), {"", 2024, 3, 1}, EmptyDate).outcome, RecordOutcome::NoAction);
    unchanged();

    // A statement row already stored.
    auto existing = test::Statement(kSeq1);
    // A distinctive count shows whether the refusal leaves the existing row untouched.
    existing.decCantEsc = 9;
    Put(t.db(), db::DeclaraMap(), existing);
    EXPECT_EQ(PGENERARECTIF(t.ctx(), kSeq1, EmptyDate).outcome, RecordOutcome::Duplicate);
    unchanged();
    EXPECT_EQ(test::Get(t.db(), db::DeclaraMap(), existing)->decCantEsc, 9);
    // The row is removed so the next steps start with no sequence-1 statement.
    t.exec("DELETE FROM DECLARA WHERE DecSec = 1");

    // A fault while the second line is copied rolls everything back.
    t.exec("CREATE TRIGGER fault BEFORE INSERT ON PERDETA WHEN NEW.PDetNro = 4 AND NEW.PCabEsSec = 1 "
           "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // The abort comes partway through the copy. Failed, unchanged counts and the single original
    // DECLARA row show that every earlier write was rolled back.
    EXPECT_EQ(PGENERARECTIF(t.ctx(), kSeq1, EmptyDate).outcome, RecordOutcome::Failed);
    unchanged();
    EXPECT_EQ(test::Count(t.db(), "DECLARA"), 1);
    t.exec("DROP TRIGGER fault");

    // A copy whose key another statement holds: refused, the clashing deed named.
    Put(t.db(), db::PercabeMap(), Deed({"7", "A", 12, 2024, 0, 1}, {"7", 2024, 2, 1}));
    // A 12's copy would take key A 12 sequence 1, which a February deed already holds, and the
    // result names that key.
    const Rectification r = PGENERARECTIF(t.ctx(), kSeq1, EmptyDate);
    EXPECT_EQ(r.outcome, RecordOutcome::Duplicate);
    ASSERT_TRUE(r.clashingDeed);
    EXPECT_EQ(*r.clashingDeed, (DeedKey{"7", "A", 12, 2024, 0, 1}));
    // The one extra header is the February deed put above; no copy remains.
    EXPECT_EQ(deeds().size(), deedsBefore + 1);
    EXPECT_EQ(lines().size(), linesBefore);
    EXPECT_EQ(test::Count(t.db(), "DECLARA"), 1);
}

TEST_F(Rectify, AParcelThatCannotBeCopiedOrARowThatCannotBeReadLeavesNothing) {
    // An extra parcel in A 10's group 1 gives the copy a parcel to write, which the trigger below
    // aborts.
    Put(t.db(), db::Perpadron1Map(), test::Parcel(kA10, 1, 1));
    const auto rowsNow = [&] {
        return std::vector<long long>{test::Count(t.db(), "DECLARA"), test::Count(t.db(), "PERCABE"),
                                      test::Count(t.db(), "PERDETA"), test::Count(t.db(), "PERPADRON"),
                                      test::Count(t.db(), "PERPADRON1")};
    };
    const auto before = rowsNow();

    t.exec("CREATE TRIGGER fault BEFORE INSERT ON PERPADRON1 WHEN NEW.PCabEsSec = 1 "
           "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // Failed, and the table counts are unchanged.
    EXPECT_EQ(PGENERARECTIF(t.ctx(), kSeq1, EmptyDate).outcome, RecordOutcome::Failed);
    EXPECT_EQ(rowsNow(), before);
    t.exec("DROP TRIGGER fault");

    // A group left under the new key: the copy clashes, names its deed and nothing stays.
    auto stray = test::Group(kA10, 1, 3);
    // A group of A 10 already under sequence 1 makes the group copy clash, and the clashing deed
    // is A 10 with sequence 1.
    stray.pCabEsSec = 1;
    Put(t.db(), db::PerpadronMap(), stray);
    const Rectification clash = PGENERARECTIF(t.ctx(), kSeq1, EmptyDate);
    EXPECT_EQ(clash.outcome, RecordOutcome::Duplicate);
    ASSERT_TRUE(clash.clashingDeed);
    EXPECT_EQ(*clash.clashingDeed, (DeedKey{"7", "A", 10, 2024, 0, 1}));
    // Once the stray group is removed, the counts must equal the starting ones, so the clash left
    // nothing behind.
    t.exec("DELETE FROM PERPADRON WHERE PCabEsSec = 1");
    EXPECT_EQ(rowsNow(), before);

    // Each table in turn is made unreadable for one whole call.
    for (const char* table : {"PERCABE", "PERDETA", "PERPADRON", "PERPADRON1"}) {
        Rectification r;
        {
            // The scope closes before counting, so the tables are readable again when counted.
            // refused() confirms that a read was attempted and turned away.
            test::UnreadableTables unreadable(t.db(), {table});
            r = PGENERARECTIF(t.ctx(), kSeq1, EmptyDate);
            EXPECT_GT(unreadable.refused(), 0) << table;
        }
        // Each unreadable table yields Failed and writes nothing.
        EXPECT_EQ(r.outcome, RecordOutcome::Failed) << table << " could not be read";
        EXPECT_EQ(rowsNow(), before) << table;
    }
}

// Another workstation holding the file, at the start (it is writing) or at the commit (a read
// of it still pending keeps the commit from ending), is the file in use, never a fault: nothing
// stays, and the same rectification goes through once the other station is done.
TEST_F(Rectify, AFileAnotherWorkstationHoldsIsInUseAndNothingStays) {
    const auto rowsNow = [&] {
        return std::vector<long long>{test::Count(t.db(), "DECLARA"), test::Count(t.db(), "PERCABE"),
                                      test::Count(t.db(), "PERDETA"), test::Count(t.db(), "PERPADRON")};
    };
    const auto before = rowsNow();
    // Writing holds the other connection's write lock; ReadingAtTheCommit leaves a read pending
    // there.
    enum class Hold { Writing, ReadingAtTheCommit };
    for (const Hold hold : {Hold::Writing, Hold::ReadingAtTheCommit}) {
        SCOPED_TRACE(hold == Hold::Writing ? "the other writes" : "the other reads");
        auto other = t.openSecond();
        std::optional<db::Recordset> pending;
        if (hold == Hold::Writing) {
            // BEGIN IMMEDIATE takes the write lock on the other connection and keeps it through
            // the call.
            ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
        } else {
            // An open recordset on PERCABE, positioned on a row, keeps a read pending on the other
            // connection until it is reset.
            pending.emplace(*other, "PERCABE", "IPERCABE");
            ASSERT_TRUE(pending->moveFirst());
        }
        // A 50 ms busy wait lets the call give up quickly with Locked.
        t.db().setBusyTimeout(50);
        EXPECT_EQ(PGENERARECTIF(t.ctx(), kSeq1, EmptyDate).outcome, RecordOutcome::Locked);
        // The recordset is released before the connection it reads through.
        pending.reset();
        other.reset();
        EXPECT_EQ(rowsNow(), before);
    }
    // With the other connection gone, the same rectification succeeds and copies the fixture's two
    // deeds.
    const Rectification r = PGENERARECTIF(t.ctx(), kSeq1, EmptyDate);
    EXPECT_EQ(r.outcome, RecordOutcome::Done);
    EXPECT_EQ(r.deeds, 2);
}

// A header never saved (its workstation stopped inside "Nueva Escritura") is none of the
// statement's deeds: neither it nor its line starts the rectification.
TEST_F(Rectify, ADeedNeverSavedIsNotCopied) {
    // This matches A 10 except for number 11, and test::Deed stores it without a recording date.
    const DeedKey unsaved{"7", "A", 11, 2024, 0, 0};
    Put(t.db(), db::PercabeMap(), test::Deed(unsaved, kSeq0));
    Put(t.db(), db::PerdetaMap(), Line(unsaved, 1));
    const Rectification r = PGENERARECTIF(t.ctx(), kSeq1, Date(2024, 4, 15));
    ASSERT_EQ(r.outcome, RecordOutcome::Done);
    // Still two deeds and three lines: neither the unsaved header nor its line was copied.
    EXPECT_EQ(r.deeds, 2);
    EXPECT_EQ(r.lines, 3);
    // No sequence-1 copy of A 11 exists.
    EXPECT_FALSE(test::Get(t.db(), db::PercabeMap(), test::Deed({"7", "A", 11, 2024, 0, 1}, kSeq1)));
}

TEST_F(Rectify, StatementWithoutDeedsGivesAnEmptyRectification) {
    Put(t.db(), db::DeclaraMap(), test::Statement({"7", 2024, 6, 0}));
    // The given due date is stored on the new statement row even though there are no deeds to
    // copy.
    const Rectification r = PGENERARECTIF(t.ctx(), {"7", 2024, 6, 1}, Date(2024, 7, 15));
    ASSERT_EQ(r.outcome, RecordOutcome::Done);
    EXPECT_EQ(r.deeds, 0);
    EXPECT_EQ(test::Get(t.db(), db::DeclaraMap(), test::Statement({"7", 2024, 6, 1}))->decFecVenc, Date(2024, 7, 15));
}

}  // namespace
}  // namespace tarvi::statements
