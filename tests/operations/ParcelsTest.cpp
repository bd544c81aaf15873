// Parcel procedures: numbering, group totals and confirmation, scoped deletes, trimmed keys.
#include "db/ParcelRecords.h"
#include "db/Recordset.h"
#include "operations/ParcelValuation.h"
#include "operations/Parcels.h"
#include "support/TestDatabase.h"
#include "support/UnreadableTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvi::operations {
namespace {

using db::RecordOutcome;

// Fields run agent, protocol, number, year, bis, sequence, the same order as the raw PERPADRON
// insert further down.
const DeedKey kDeed{"AG1", "A", 120, 2018, 0, 0};

// Only the amount varies between calls: importe, vir and valFis all take the parsed text, so the
// totals checked below are sums of these amounts.
ParcelValues Parcel(const char* importe) {
    ParcelValues v;
    v.cert = 1;
    v.fecReg = Date(2018, 3, 1);
    v.padLet = "A";
    v.padReg = 1;
    v.padPad = 1234;
    v.tInmue = "R";
    Money::parse(importe, v.importe);
    v.vir = v.importe;
    v.valFis = v.importe;
    v.parteInd = Money::fromUnits(100);
    return v;
}

class Parcels : public ::testing::Test {
protected:
    ParcelWritten add(int group, const DeedKey& deed = kDeed, int code = 13, const char* importe = "10") {
        return PGRABADATOSPADRON(tdb.ctx(), deed, group, 0, Parcel(importe), code);
    }
    // "group:line" of every parcel of the deed, in key order.
    std::vector<std::string> parcels(const DeedKey& deed = kDeed) {
        // Only agent and bis are compared, which is enough here because the deeds in these tests
        // differ only in bis.
        std::vector<std::string> out;
        db::Recordset rs(tdb.db(), "PERPADRON1", "IPERPADRON11");
        for (bool more = rs.moveFirst(); more; more = rs.moveNext())
            if (rs.text("MaeAgente") == deed.agent && rs.integer("PCabEsBis") == deed.bis)
                out.push_back(std::to_string(rs.integer("PPadNro")) + ":" + std::to_string(rs.integer("PPadLin")));
        return out;
    }
    // Seeks PERPADRON by group number followed by the deed key in index order; a group that is not
    // found comes back with pPadNro -1, which the tests use as "absent".
    db::PerpadronRecord group(int number, const DeedKey& deed = kDeed) {
        db::Recordset rs(tdb.db(), "PERPADRON", "IPERPADRON");
        db::PerpadronRecord r;
        const std::vector<db::Value> key{db::Value{std::int64_t{number}}, db::Value{deed.agent},
                                         db::Value{deed.protocol}, db::Value{std::int64_t{deed.number}},
                                         db::Value{std::int64_t{deed.year}}, db::Value{std::int64_t{deed.bis}},
                                         db::Value{std::int64_t{deed.sequence}}};
        if (rs.seek("=", key))
            r = db::PerpadronMap().read(rs);
        else
            r.pPadNro = -1;
        return r;
    }
    test::TestDatabase tdb;
};

// Line numbers follow the highest line in the group, and group numbers follow the highest group in
// the deed, whatever its code.
TEST_F(Parcels, NumbersGroupsOverEveryCodeAndParcelsWithinTheGroupKeepingGaps) {
    ParcelWritten first = add(0);
    EXPECT_EQ(first.outcome, RecordOutcome::Done);
    EXPECT_EQ(first.group, 1);
    EXPECT_EQ(first.line, 1);
    EXPECT_TRUE(first.groupCreated);
    EXPECT_EQ(group(1).pPadOperaNro, 13);

    EXPECT_EQ(add(1).line, 2);
    EXPECT_EQ(add(1).line, 3);
    ASSERT_EQ(PELIMINALINEAINMUE(tdb.ctx(), kDeed, 1, 2), RecordOutcome::Done);
    ParcelWritten fourth = add(1);
    EXPECT_EQ(fourth.line, 4);  // the gap stays
    EXPECT_FALSE(fourth.groupCreated);

    // Another code's group counts: group numbers run over the deed.
    EXPECT_EQ(add(0, kDeed, 17).group, 2);
    // A number naming no group of the deed draws a new one.
    ParcelWritten stray = add(9);
    // Asking for group 9 when only 1 and 2 exist gives 3, the next after the highest, not 9.
    EXPECT_EQ(stray.group, 3);
    EXPECT_TRUE(stray.groupCreated);
    EXPECT_EQ((std::vector<std::string>{"1:1", "1:3", "1:4", "2:1", "3:1"}), parcels());
}

// A rewrite (group and line both nonzero) changes only the parcel row: the group keeps its code,
// and a missing group or line gives NotFound instead of creating one.
TEST_F(Parcels, ARewriteChangesTheStoredParcelAndNeverCreatesAnything) {
    ASSERT_EQ(add(0).outcome, RecordOutcome::Done);
    // Money keeps four decimals, so "55.1234" is raw 551234, as the read-back expects.
    ParcelValues changed = Parcel("55.1234");
    // Trailing blanks are stored trimmed: "C  " reads back as "C".
    changed.padLet = "C  ";
    ParcelWritten w = PGRABADATOSPADRON(tdb.ctx(), kDeed, 1, 1, changed, 99);
    EXPECT_EQ(w.outcome, RecordOutcome::Done);
    ParcelValues read;
    ASSERT_EQ(ReadParcel(tdb.ctx(), kDeed, 1, 1, read), RecordOutcome::Done);
    EXPECT_EQ(read.importe, Money::fromRaw(551234));
    EXPECT_EQ(read.padLet, "C");
    // The rewrite passed code 99, but the group stays at 13.
    EXPECT_EQ(group(1).pPadOperaNro, 13);

    for (auto [g, l] : {std::pair{1, 7}, std::pair{5, 1}}) {
        ParcelWritten missing = PGRABADATOSPADRON(tdb.ctx(), kDeed, g, l, changed, 13);
        EXPECT_EQ(missing.outcome, RecordOutcome::NotFound) << g << ":" << l;
        EXPECT_FALSE(missing.groupCreated);
    }
    EXPECT_EQ(std::vector<std::string>{"1:1"}, parcels());
    EXPECT_EQ(group(2).pPadNro, -1);
}

TEST_F(Parcels, TwoWorkstationsDrawingTheFirstGroupGetDistinctNumbers) {
    auto second = tdb.openSecond();
    NullStatus status;
    Context other{*second, tdb.dialogs(), status};
    // The second workstation holds the file while the first draws: the first waits its turn
    // (bounded) and then numbers after the second's group.
    ASSERT_TRUE(second->begin());
    ParcelWritten theirs = PGRABADATOSPADRON(other, kDeed, 0, 0, Parcel("1"), 13);
    // A short busy bound makes the blocked draw give up with Locked instead of waiting without
    // limit.
    tdb.db().setBusyTimeout(100);
    ParcelWritten blocked = add(0);
    EXPECT_EQ(blocked.outcome, RecordOutcome::Locked);
    ASSERT_TRUE(second->commit());
    // Once the second connection commits, the first sees group 1 and draws 2.
    ParcelWritten mine = add(0);
    EXPECT_EQ(theirs.group, 1);
    EXPECT_EQ(mine.outcome, RecordOutcome::Done);
    EXPECT_EQ(mine.group, 2);
}

// Mode 0 stores totals and overwrites each group's code. Mode 1 only sets the confirmation mark,
// so the total passed with it is ignored.
TEST_F(Parcels, ModeZeroStoresEachGroupsTotalAndPassesOverAMissingGroup) {
    add(0);
    add(0);
    // Groups 1 and 2 exist and group 8 does not, so written is 2. fromRaw(15) is 0.0015 in
    // four-decimal raw units.
    GroupsWritten w = PGRABAINMUE(tdb.ctx(), kDeed, 17, {{1, Money::fromRaw(15)}, {2, Money::fromUnits(7)}, {8, Money::fromUnits(1)}}, 0);
    EXPECT_EQ(w.outcome, RecordOutcome::Done);
    EXPECT_EQ(w.written, 2);
    EXPECT_EQ(group(1).pPadTotal, Money::fromRaw(15));
    EXPECT_EQ(group(2).pPadTotal, Money::fromUnits(7));
    // Group 2 was created with code 13 and now carries the 17 passed to PGRABAINMUE.
    EXPECT_EQ(group(2).pPadOperaNro, 17);
    EXPECT_EQ(group(8).pPadNro, -1);

    // Confirms group 2 with an empty amount; its total stays 7 and group 1 stays unconfirmed.
    EXPECT_EQ(PGRABAINMUE(tdb.ctx(), kDeed, 17, {{2, {}}}, 1).written, 1);
    EXPECT_EQ(group(1).pPadConfir, "");
    EXPECT_EQ(group(2).pPadConfir, "S");
    EXPECT_EQ(group(2).pPadTotal, Money::fromUnits(7));
}

TEST_F(Parcels, DeletesReachOnlyTheNamedGroupsOfTheDeed) {
    const DeedKey bis{"AG1", "A", 120, 2018, 1, 0};
    add(0);            // group 1
    add(1);
    add(0, kDeed, 17); // group 2
    add(0, bis);       // the bis deed's group 1
    // Group 5 does not exist, so only group 1 counts in written. Both of group 1's parcels (1:1
    // and 1:2) go with it.
    GroupsWritten w = PELIMINAINMUE(tdb.ctx(), kDeed, {1, 5});
    EXPECT_EQ(w.outcome, RecordOutcome::Done);
    EXPECT_EQ(w.written, 1);
    EXPECT_EQ(std::vector<std::string>{"2:1"}, parcels());
    EXPECT_EQ(group(1).pPadNro, -1);
    // The bis deed shares agent, protocol, number and year but is untouched.
    EXPECT_EQ(std::vector<std::string>{"1:1"}, parcels(bis));
    EXPECT_EQ(PELIMINALINEAINMUE(tdb.ctx(), kDeed, 2, 9), RecordOutcome::NotFound);
    // Deleting the last parcel leaves its group.
    EXPECT_EQ(PELIMINALINEAINMUE(tdb.ctx(), kDeed, 2, 1), RecordOutcome::Done);
    // The group row survives the deletion of its only parcel.
    EXPECT_EQ(group(2).pPadNro, 2);
}

TEST_F(Parcels, KeysStoredWithTrailingBlanksMatchTheTrimmedDeed) {
    // The stored key has blanks in agent and protocol, and the DeedKey below has more, so a match
    // needs both sides trimmed.
    tdb.exec("INSERT INTO PERPADRON (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, PCABESBIS, PCABESSEC, "
             "PPADOPERANRO) VALUES (4, 'AG1  ', 'A ', 120, 2018, 0, 0, 13)");
    const DeedKey blanks{"AG1   ", "A  ", 120, 2018, 0, 0};
    ParcelWritten w = add(4, blanks);
    EXPECT_EQ(w.group, 4);
    EXPECT_FALSE(w.groupCreated);
    // The blank-padded group 4 counts toward numbering for the trimmed deed, so the next group is
    // 5.
    EXPECT_EQ(add(0).group, 5);
    ParcelList list = LoadParcels(tdb.ctx(), blanks, 13, true);
    ASSERT_EQ(list.rows.size(), 2u);
    // Rows come back with the trimmed agent.
    EXPECT_EQ(list.rows[0].deed.agent, "AG1");
}

// Entry mode (true) keeps only unconfirmed groups of the given code. The view (false) also
// includes confirmed ones. Code 17 and the bis deed are left out of both.
TEST_F(Parcels, TheListTakesTheCodesUnconfirmedGroupsAndSumsWithFourDecimals) {
    const DeedKey bis{"AG1", "A", 120, 2018, 1, 0};
    add(0, kDeed, 13, "1000.1234");   // group 1
    add(1, kDeed, 13, "0.0001");
    add(0, kDeed, 13, "5");           // group 2, confirmed below
    add(0, kDeed, 17, "7");           // group 3, another code
    add(0, bis, 13, "9");             // another deed
    ASSERT_EQ(PGRABAINMUE(tdb.ctx(), kDeed, 13, {{2, {}}}, 1).written, 1);

    ParcelList entry = LoadParcels(tdb.ctx(), kDeed, 13, true);
    EXPECT_EQ(entry.rows.size(), 2u);
    // 1000.1234 + 0.0001 = 1000.1235, raw 10001235, with no rounding lost.
    EXPECT_EQ(entry.total, Money::fromRaw(10001235));
    ASSERT_EQ(entry.groups.size(), 1u);
    EXPECT_EQ(entry.groups[0].group, 1);

    ParcelList view = LoadParcels(tdb.ctx(), kDeed, 13, false);
    EXPECT_EQ(view.rows.size(), 3u);
    // The view adds confirmed group 2's 5: 1005.1235, raw 10051235.
    EXPECT_EQ(view.total, Money::fromRaw(10051235));
}

// A read of the groups or of their parcels that fails stops the list and says why: no part of
// the deed's parcels passes for all of them, and no total for theirs.
TEST_F(Parcels, AListThatCannotBeReadIsNoShortList) {
    add(0, kDeed, 13, "1000");  // group 1
    add(0, kDeed, 13, "5");     // group 2
    for (const char* table : {"PERPADRON", "PERPADRON1"}) {
        SCOPED_TRACE(table);
        for (const bool entry : {true, false}) {
            ParcelList list;
            {
                // The guard refuses reads of one table only while it is in scope; refused() above
                // zero shows the load really tried that table.
                test::UnreadableTables unreadable(tdb.db(), {table});
                list = LoadParcels(tdb.ctx(), kDeed, 13, entry);
                EXPECT_GT(unreadable.refused(), 0);
            }
            EXPECT_EQ(list.outcome, RecordOutcome::Failed);
            EXPECT_TRUE(list.rows.empty());
            EXPECT_TRUE(list.groups.empty());
            EXPECT_EQ(list.total, Money{});
            // Besides Failed, the list carries a non-empty fault text and no partial rows, groups
            // or total.
            EXPECT_FALSE(list.fault.empty());
        }
    }
    // Once the guard is gone, the same call reads both groups: 1000 + 5 = 1005.
    const ParcelList readable = LoadParcels(tdb.ctx(), kDeed, 13, true);
    EXPECT_EQ(readable.outcome, RecordOutcome::Done);
    EXPECT_EQ(readable.rows.size(), 2u);
    EXPECT_EQ(readable.total, Money::fromUnits(1005));
}

// Each row gives a type, fiscal value and share, checked against ReferenceValuation, then a price
// and code, checked against FinalBase. For code 1 and valuation 1500, prices 0, 1200 and 1500 keep
// 1500, while 2000 wins. Code 13 with price 0 gives 0. Type "X" values to 0.
TEST(ParcelValuation, ReferenceValuationAndFinalBase) {
    struct Case {
        const char* type;
        const char* valFis;
        const char* share;
        const char* price;
        int code;
        const char* vir;
        const char* base;
    };
    const Case cases[] = {
        {"R", "1000", "50", "0", 1, "1500", "1500"},
        {"R", "1000", "50", "1200", 1, "1500", "1500"},
        {"R", "1000", "50", "1500", 1, "1500", "1500"},
        {"R", "1000", "50", "2000", 1, "1500", "2000"},
        {"U", "1000", "50", "0", 1, "1000", "1000"},
        {"U", "0.01", "0.01", "0", 1, "0", "0"},
        {"U", "333.33", "33.33", "0", 1, "222.1978", "222.1978"},  // 222.197778 rounded once
        {"R", "1000", "50", "0", 13, "1500", "0"},                 // a price is required
        {"R", "1000", "50", "10", 155, "1500", "1500"},
        {"X", "1000", "50", "0", 1, "0", "0"},
    };
    for (const Case& c : cases) {
        Money vf, share, price, vir, base;
        Money::parse(c.valFis, vf);
        Money::parse(c.share, share);
        Money::parse(c.price, price);
        Money::parse(c.vir, vir);
        Money::parse(c.base, base);
        // FinalBase is fed the computed valuation, not the table's vir, so a wrong valuation shows
        // up in both checks.
        const Money computed = ReferenceValuation(c.type, vf, share);
        EXPECT_EQ(computed, vir) << c.type << " " << c.valFis << " " << c.share;
        EXPECT_EQ(FinalBase(computed, price, c.code), base) << c.price << " " << c.code;
    }
}

}  // namespace
}  // namespace tarvi::operations
