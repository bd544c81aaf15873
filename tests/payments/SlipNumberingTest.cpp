/*
 * Exercises the slip-number draw (PGENERABOLETA) and the payment write (PGRABAPAGOBOLETA) against
 * a test database, with a second connection standing in for another workstation. The draws must
 * give one past the highest of the agent's floor and the slips of the agent's other deeds, write
 * that number on the deed and return it. Failing draws must return a non-Done outcome with number
 * 0: a missing header, a lock held by the other connection, or a slip set since the deed was
 * shown. The payment tests read a SlipState first and change the row afterwards, so the write is
 * judged against what the dialog saw.
 */
#include "PaymentsTestData.h"
#include "payments/Slips.h"

namespace tarvi::test {
namespace {

// One parameter row: whether agent A-1 exists, the floor stored with it, the slips already held by
// its other deeds, and the number the draw must give.
struct SlipCase {
    const char* name;
    bool agentStored;
    int floor;
    std::vector<long> slips;  // slips of the agent's other deeds, in statements of other years
    long expected;
    // Lets googletest print a failing case by its name alone.
    friend void PrintTo(const SlipCase& c, std::ostream* os) { *os << c.name; }
};

class DrawSlip : public ::testing::TestWithParam<SlipCase> {};

// The expected number is one past the larger of the floor and every listed slip, so {120, {125,
// 130, 3}} gives 131 and an agent with no row and slip 4 gives 5.
TEST_P(DrawSlip, TakesTheAgentsHighestOrItsFloorPlusOne) {
    const SlipCase& c = GetParam();
    TestDatabase t;
    if (c.agentStored)
        AddAgent(t, "A-1", 0, 0, c.floor);
    // The other deeds are numbered from 101 so they never share a key with deed 5 or deed 7; n % 4
    // and n % 3 spread them over several years and sequences, e.g. 101 goes to 2021 with 2.
    int n = 100;
    for (long slip : c.slips) {
        ++n;
        db::PercabeRecord other = Deed(n, 2020 + n % 4, n % 3);
        other.pCabBoleta = static_cast<int>(slip);
        Insert(t, other);
    }
    // Agent A-2's slip 900 is above every expected value, so a draw that looked past A-1 would
    // fail each case.
    db::PercabeRecord foreign = Deed(7, 2024, 0, "A-2");
    foreign.pCabBoleta = 900;
    Insert(t, foreign);
    InsertPerceiving(t, Deed(5));

    // Both the returned number and the stored pCabBoleta are checked, so a draw that returned
    // without writing fails.
    const payments::SlipDraw got = payments::PGENERABOLETA(t.ctx(), KeyOf(Deed(5)));
    EXPECT_EQ(got.outcome, db::RecordOutcome::Done);
    EXPECT_EQ(got.number, c.expected);
    EXPECT_EQ(StoredDeed(t.db(), KeyOf(Deed(5))).pCabBoleta, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawSlip,
                         ::testing::Values(SlipCase{"FloorOnly", true, 120, {}, 121},
                                           SlipCase{"HighestAcrossStatements", true, 120, {125, 130, 3}, 131},
                                           SlipCase{"NoFloorNoSlips", true, 0, {}, 1},
                                           SlipCase{"NoAgentRow", false, 0, {4}, 5}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Deed 5 was never inserted, so the agent's floor of 120 must not be drawn: the outcome is
// NotFound, the number 0, and exactly one message is shown.
TEST(SlipNumbering, AMissingHeaderDrawsNothingAndSaysSo) {
    TestDatabase t;
    AddAgent(t, "A-1", 0, 0, 120);
    const payments::SlipDraw got = payments::PGENERABOLETA(t.ctx(), KeyOf(Deed(5)));
    EXPECT_EQ(got.outcome, db::RecordOutcome::NotFound);
    EXPECT_EQ(got.number, 0);
    EXPECT_EQ(t.dialogs().texts(),
              (std::vector<std::string>{"La Escritura ya no existe: fue borrada en otra estación de trabajo.\nNo se generó el Nro de Boleta."}));
}

TEST(SlipNumbering, TwoWorkstationsNeverDrawOneNumber) {
    TestDatabase t;
    for (long n = 1; n <= 4; ++n)
        InsertPerceiving(t, Deed(n));
    auto second = t.openSecond();
    // A short busy timeout lets the blocked draw give up quickly instead of waiting on the open
    // transaction.
    second->setBusyTimeout(50);
    ScriptedDialogs dialogs2;
    NullStatus status2;
    Context ctx2{*second, dialogs2, status2};
    {
        // While this transaction is open on the first connection, the second connection's draw
        // must report Locked and leave deed 1 unnumbered.
        db::Transaction holding(t.db());
        ASSERT_TRUE(holding.ok());
        const payments::SlipDraw blocked = payments::PGENERABOLETA(ctx2, KeyOf(Deed(1)));
        EXPECT_EQ(blocked.outcome, db::RecordOutcome::Locked);
        EXPECT_EQ(blocked.number, 0);
    }
    EXPECT_EQ(StoredDeed(t.db(), KeyOf(Deed(1))).pCabBoleta, 0);
    std::vector<long> drawn;
    for (long n = 1; n <= 4; ++n)
        drawn.push_back(payments::PGENERABOLETA(n % 2 ? ctx2 : t.ctx(), KeyOf(Deed(n))).number);
    EXPECT_EQ(drawn, (std::vector<long>{1, 2, 3, 4}));
}

// The panel saw deed 1 without a slip; another workstation numbered it since. The draw keeps
// that number, writes nothing and leaves the saying to the panel; the agent's next is 2.
TEST(SlipNumbering, ADeedNumberedMeanwhileKeepsItsNumberAndNothingIsWritten) {
    TestDatabase t;
    InsertPerceiving(t, Deed(1));
    InsertPerceiving(t, Deed(2));
    auto second = t.openSecond();
    ScriptedDialogs dialogs2;
    NullStatus status2;
    Context ctx2{*second, dialogs2, status2};
    ASSERT_EQ(payments::PGENERABOLETA(ctx2, KeyOf(Deed(1))).number, 1);

    // held carries the slip found on the row, 1, while number stays 0 because nothing was drawn.
    const payments::SlipDraw again = payments::PGENERABOLETA(t.ctx(), KeyOf(Deed(1)));
    EXPECT_EQ(std::make_tuple(again.outcome, again.number, again.held),
              std::make_tuple(db::RecordOutcome::Changed, 0L, 1L));
    EXPECT_TRUE(t.dialogs().texts().empty());
    EXPECT_EQ(StoredDeed(t.db(), KeyOf(Deed(1))).pCabBoleta, 1);
    // Deed 1's stored slip counts for the agent, so the next draw gives 2.
    EXPECT_EQ(payments::PGENERABOLETA(t.ctx(), KeyOf(Deed(2))).number, 2);
}

// A deed made "Sin Efecto" at another workstation after the payment dialog read it is not paid;
// one that was so already when the dialog read it is paid as before.
TEST(SlipPayment, ADeedMadeSinEfectoSinceItWasShownIsNotPaid) {
    for (const bool annulledWhenShown : {false, true}) {
        SCOPED_TRACE(annulledWhenShown);
        TestDatabase t;
        db::PercabeRecord five = Deed(5);
        five.pCabBoleta = 3;
        five.pCabAnula = annulledWhenShown ? "S" : "";
        InsertPerceiving(t, five);
        // The state is read before every row is annulled; PGRABAPAGOBOLETA compares the row
        // against it, so only a deed already annulled when read is paid.
        const payments::SlipState shown = payments::ReadSlipState(t.ctx(), KeyOf(five));
        t.exec("UPDATE PERCABE SET PCabAnula = 'S'");
        EXPECT_EQ(payments::PGRABAPAGOBOLETA(t.ctx(), KeyOf(five), 2024, Date(2024, 3, 20), 4711, shown),
                  annulledWhenShown ? db::RecordOutcome::Done : db::RecordOutcome::Changed);
        EXPECT_EQ(StoredDeed(t.db(), KeyOf(five)).pCabBolFPago, annulledWhenShown ? Date(2024, 3, 20) : EmptyDate);
    }
}

TEST(SlipPayment, StoresTheThreeFieldsAndTheAmountPaidOnTheDeedOnly) {
    TestDatabase t;
    db::PercabeRecord five = Deed(5);
    InsertPerceiving(t, five, Money::fromRaw(8120001));
    // A second deed with the same number but other arguments must stay unpaid, so the write
    // touches only the keyed row.
    Insert(t, Deed(5, 2024, 1));
    EXPECT_EQ(payments::PGRABAPAGOBOLETA(t.ctx(), KeyOf(Deed(5)), 2024, Date(2024, 3, 20), 4711,
                                                 payments::ReadSlipState(t.ctx(), KeyOf(five))),
              db::RecordOutcome::Done);
    const db::PercabeRecord paid = StoredDeed(t.db(), KeyOf(Deed(5)));
    EXPECT_EQ(std::make_tuple(paid.pCabBolFPago, paid.pCabBolALiq, paid.pCabBolNLiq, paid.pCabBolImporte),
              std::make_tuple(Date(2024, 3, 20), 2024, 4711, Money::fromRaw(8120001)));
    EXPECT_EQ(StoredDeed(t.db(), KeyOf(Deed(5, 2024, 1))).pCabBolFPago, EmptyDate);
    // Deed 6 was never stored: the payment gives NoAction rather than NotFound and shows its own
    // message.
    EXPECT_EQ(payments::PGRABAPAGOBOLETA(t.ctx(), KeyOf(Deed(6)), 2024, Date(2024, 3, 20), 1, payments::SlipState{}),
              db::RecordOutcome::NoAction);
    EXPECT_EQ(t.dialogs().texts(), (std::vector<std::string>{"La Escritura ya no existe: fue borrada en otra estación "
                                                             "de trabajo.\nNo se grabaron los datos del pago."}));
}

}  // namespace
}  // namespace tarvi::test
