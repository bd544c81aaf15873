// PGRABADETALLE and PTRAEPERCEDETA on PERDETA.
#include "db/DeedKeyFields.h"
#include "db/DeedRecords.h"
#include "db/Recordset.h"
#include "operations/OperationLines.h"
#include "support/StandingDeed.h"
#include "support/TestDatabase.h"
#include "support/UnreadableTables.h"

#include <gtest/gtest.h>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::operations;

namespace {

const DeedKey kDeed{"AG1", "A", 120, 2024, 0, 1};

// Code 12 by default; FieldsAsStored reads back the amount of 150 and the "S" set here.
NewOperationLine Line(const DeedKey& deed, int code = 12) {
    NewOperationLine l;
    l.deed = deed;
    l.operaNro = code;
    l.operaDesc = "COMPRAVENTA";
    l.alic = Money::fromUnits(1);
    l.impSel = Money::fromUnits(150);
    l.percibe = "S";
    l.operaCalc = "VALOR";
    return l;
}

// Returns the number the write was given. A write that is not Done is recorded as a failure, and
// the caller checks the number.
int Draw(Context& ctx, const NewOperationLine& l) {
    const LineWritten w = PGRABADETALLE(ctx, l);
    EXPECT_EQ(w.outcome, db::RecordOutcome::Done);
    return w.number;
}

// Seeks the line through the table's key index, built from the number and the deed key; a failed
// seek is reported with the number.
db::PerdetaRecord Stored(db::Database& database, int number, const DeedKey& deed) {
    const auto& map = db::PerdetaMap();
    db::Recordset rs(database, map.table(), map.keyIndex());
    db::PerdetaRecord key;
    key.pDetNro = number;
    db::SetDeedKey(key, deed);
    EXPECT_TRUE(rs.seek("=", map.key(key))) << number;
    return map.read(rs);
}

}  // namespace

TEST(OperationLinesTest, NumbersFollowTheDeedsHighestLine) {
    TestDatabase tdb;
    StandingDeed(tdb.db(), kDeed);
    EXPECT_EQ(Draw(tdb.ctx(), Line(kDeed)), 1);
    EXPECT_EQ(Draw(tdb.ctx(), Line(kDeed)), 2);
    // A gap below the highest number is kept; other deeds' numbers do not count.
    tdb.exec("UPDATE PERDETA SET PDetNro = 5 WHERE PDetNro = 2");
    DeedKey other = kDeed;
    other.number = 121;
    StandingDeed(tdb.db(), other);
    for (int i = 0; i < 8; ++i)
        (void)Draw(tdb.ctx(), Line(other));
    EXPECT_EQ(Draw(tdb.ctx(), Line(kDeed)), 6);

    DeedKey bis = kDeed;
    bis.bis = 1;
    DeedKey sequence = kDeed;
    sequence.sequence = 2;
    StandingDeed(tdb.db(), bis);
    StandingDeed(tdb.db(), sequence);
    DeedKey padded = kDeed;
    padded.agent = "AG1   ";  // trailing blanks are not part of the key
    // A different bis or sequence is a different deed, starting again at 1. The padded agent lands
    // on kDeed and goes on from 6 to 7.
    EXPECT_EQ(Draw(tdb.ctx(), Line(bis)), 1);
    EXPECT_EQ(Draw(tdb.ctx(), Line(sequence)), 1);
    EXPECT_EQ(Draw(tdb.ctx(), Line(padded)), 7);
}

TEST(OperationLinesTest, TwoWorkstationsDrawDistinctNumbers) {
    TestDatabase tdb;
    StandingDeed(tdb.db(), kDeed);
    auto second = tdb.openSecond();
    NullStatus status;
    Context other{*second, tdb.dialogs(), status};
    std::vector<int> numbers;
    for (int i = 0; i < 3; ++i) {
        numbers.push_back(Draw(tdb.ctx(), Line(kDeed)));
        numbers.push_back(Draw(other, Line(kDeed)));
    }
    // The two connections alternate on one deed. Numbers 1 to 6 with no repeat show that each draw
    // sees the line the other just wrote.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(OperationLinesTest, BusyFileIsReportedWithoutANumber) {
    TestDatabase tdb;
    StandingDeed(tdb.db(), kDeed);
    auto second = tdb.openSecond();
    ASSERT_TRUE(second->begin());  // another workstation holds the file
    // The short busy timeout makes the write give up quickly rather than wait for the other
    // transaction.
    tdb.db().setBusyTimeout(100);
    const LineWritten w = PGRABADETALLE(tdb.ctx(), Line(kDeed));
    EXPECT_EQ(w.outcome, db::RecordOutcome::Locked);
    EXPECT_EQ(w.number, 0);
    second->rollback();
    // Once the other side rolls back, the first line is still 1: the refused attempt took no
    // number.
    EXPECT_EQ(Draw(tdb.ctx(), Line(kDeed)), 1);
}

TEST(OperationLinesTest, FailedInsertIsReportedWithoutANumber) {
    TestDatabase tdb;
    StandingDeed(tdb.db(), kDeed);
    tdb.exec("CREATE TRIGGER refuse BEFORE INSERT ON PERDETA BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The trigger aborts every insert into PERDETA, so the number comes back 0 rather than the 1
    // the line would have had.
    const LineWritten w = PGRABADETALLE(tdb.ctx(), Line(kDeed));
    EXPECT_NE(w.outcome, db::RecordOutcome::Done);
    EXPECT_EQ(w.number, 0);
}

// A walk of the deed's lines that stopped on an error has not seen the deed's last line: no number
// is drawn (1 is one freed below the highest) and nothing is written.
TEST(OperationLinesTest, LinesThatCannotBeReadDrawNoNumber) {
    TestDatabase tdb;
    StandingDeed(tdb.db(), kDeed);
    for (int i = 0; i < 2; ++i)
        (void)Draw(tdb.ctx(), Line(kDeed));
    tdb.exec("UPDATE PERDETA SET PDetNro = 3 WHERE PDetNro = 1");
    LineWritten w;
    {
        // PERDETA reads fail for the life of this block.
        UnreadableTables unreadable(tdb.db(), {"PERDETA"});
        w = PGRABADETALLE(tdb.ctx(), Line(kDeed));
    }
    EXPECT_EQ(w.outcome, db::RecordOutcome::Failed);
    EXPECT_EQ(w.number, 0);
    EXPECT_TRUE(tdb.db().readFailed());
    // The failure flag set by the walk is cleared before the table is read again for its count.
    tdb.db().clearReadFailure();
    db::Recordset rs(tdb.db(), "PERDETA");
    // Still the two lines written before: the refused draw inserted nothing.
    EXPECT_EQ(rs.recordCount(), 2);
}

TEST(OperationLinesTest, FieldsAsStored) {
    TestDatabase tdb;
    StandingDeed(tdb.db(), kDeed);
    const struct {
        int code;
        int noPerc;
        const char* calc;
        int liqNro, liqAno, planNro, planAno;
    } cases[] = {
        {12, 2, " ", 0, 0, 55, 2024},
        {12, 3, " ", 55, 2024, 0, 0},
        {9999, 0, "VALOR", 55, 2024, 0, 0},
    };
    for (const auto& c : cases) {
        NewOperationLine l = Line(kDeed, c.code);
        l.noPerc = c.noPerc;
        // Every case gets the same settlement, 55 of 2024. The code and the type of non-perception
        // decide which pair of fields takes it, and whether the calculation text is kept or
        // blanked.
        l.settlementNumber = 55;
        l.settlementYear = 2024;
        const int n = Draw(tdb.ctx(), l);
        const db::PerdetaRecord r = Stored(tdb.db(), n, kDeed);
        EXPECT_EQ(r.pDetOperaCalc, c.calc) << c.code;
        EXPECT_EQ(r.pDetLiqNro, c.liqNro) << c.noPerc;
        EXPECT_EQ(r.pDetLiqAno, c.liqAno) << c.noPerc;
        EXPECT_EQ(r.pDetPlanNro, c.planNro) << c.noPerc;
        EXPECT_EQ(r.pDetPlanAno, c.planAno) << c.noPerc;
        // Fields the caller never set come back zero or empty; the amount and the perception flag
        // come back as given.
        EXPECT_EQ(r.pDetAnula, 0);
        EXPECT_TRUE(r.pDetFecRes.isEmpty());
        EXPECT_EQ(r.pDetPerDes, 0);
        EXPECT_EQ(r.pDetPerHas, 0);
        EXPECT_EQ(r.pDetImpSel, Money::fromUnits(150));
        EXPECT_EQ(r.pDetPercibe, "S");
    }
}

TEST(OperationLinesTest, ReaderFindsTheLineOrLeavesTheCallersValues) {
    TestDatabase tdb;
    StandingDeed(tdb.db(), kDeed);
    NewOperationLine l = Line(kDeed, 9999);
    l.fecInst = Date(2024, 3, 1);
    l.porExe = Money::fromUnits(10);
    l.resNro = 4567;
    l.provin = "S";
    const int n = Draw(tdb.ctx(), l);

    // A line found fills the output from the stored record, including the fields set only for this
    // test.
    StoredOperationLine out;
    EXPECT_EQ(PTRAEPERCEDETA(tdb.ctx(), {n, kDeed}, out), db::RecordOutcome::Done);
    EXPECT_EQ(out.operaNro, 9999);
    EXPECT_EQ(out.operaDesc, "COMPRAVENTA");
    EXPECT_EQ(out.operaCalc, "VALOR");
    EXPECT_EQ(out.fecInst, Date(2024, 3, 1));
    EXPECT_EQ(out.porExe, Money::fromUnits(10));
    EXPECT_EQ(out.resNro, 4567);
    EXPECT_EQ(out.impSel, Money::fromUnits(150));
    EXPECT_EQ(out.provin, "S");

    // On a miss, the output keeps what the caller put in it: once for a number past the last line,
    // once for a deed that was never made to stand.
    StoredOperationLine sentinel;
    sentinel.operaNro = 77;
    sentinel.operaDesc = "DEL LLAMADOR";
    StoredOperationLine kept = sentinel;
    DeedKey otherDeed = kDeed;
    otherDeed.sequence = 9;
    EXPECT_EQ(PTRAEPERCEDETA(tdb.ctx(), {n + 1, kDeed}, kept), db::RecordOutcome::NotFound);
    EXPECT_EQ(PTRAEPERCEDETA(tdb.ctx(), {n, otherDeed}, kept), db::RecordOutcome::NotFound);
    EXPECT_EQ(kept.operaNro, 77);
    EXPECT_EQ(kept.operaDesc, "DEL LLAMADOR");
}

// What another workstation changed since the entry opened: the line is refused, says what
// changed, and no line is left behind (one of a deleted deed would be taken in by the next deed
// typed with its number).
TEST(OperationLinesTest, ALineIsStoredOnlyIntoADeedThatStands) {
    const struct {
        const char* change;
        const char* sql;
        statements::Lack lack;
        db::RecordOutcome outcome;
    } cases[] = {
        {"agent deleted", "DELETE FROM MAESTRO", statements::Lack::AgentGone, db::RecordOutcome::Changed},
        {"statement deleted", "DELETE FROM DECLARA", statements::Lack::StatementGone, db::RecordOutcome::Changed},
        {"statement presented", "UPDATE DECLARA SET DecPresentada = 1", statements::Lack::StatementPresented,
         db::RecordOutcome::Presented},
        {"deed deleted", "DELETE FROM PERCABE", statements::Lack::DeedGone, db::RecordOutcome::NotFound},
        {"deed annulled", "UPDATE PERCABE SET PCabAnula = 'S'", statements::Lack::DeedAnnulled,
         db::RecordOutcome::Changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh database per case, since each change would spoil the deed for the next.
        TestDatabase tdb;
        StandingDeed(tdb.db(), kDeed);
        auto other = tdb.openSecond();
        // The change is made on a second connection after the deed stands, as another workstation
        // would. The lack names what changed, and the outcome is how the write reports it.
        ASSERT_TRUE(other->exec(c.sql));
        const LineWritten w = PGRABADETALLE(tdb.ctx(), Line(kDeed));
        EXPECT_EQ(w.outcome, c.outcome);
        EXPECT_EQ(w.lack, c.lack);
        EXPECT_EQ(w.number, 0);
        std::vector<std::vector<db::Value>> rows;
        // The count is over the whole table, not only this deed's lines.
        ASSERT_TRUE(tdb.db().query("SELECT count(*) FROM PERDETA", {}, rows));
        EXPECT_EQ(std::get<std::int64_t>(rows.at(0).at(0)), 0);
    }
}
