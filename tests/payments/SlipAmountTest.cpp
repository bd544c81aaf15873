// What an advance-payment slip asks is what its payment paid. Deed A 105 has one line of
// 1 500.00; its slip is drawn and printed from the panel, then a second line of 1 500.00 is
// added (total 3 000.00) before the payment data are stored: the payment paid 1 500.00.
#include "support/DeedLine.h"
#include "PaymentsFormSupport.h"
#include "deeds/DeedHeader.h"
#include "payments/Slips.h"
#include "payments/ui/WPAGOSADELANTADOS.h"
#include "statements/StatementTotals.h"

#include <optional>

namespace tarvi::test {
namespace {

using db::RecordOutcome;
using payments::WPAGOSADELANTADOS;

const Money k1500 = Money::fromUnits(1500);
const Money k3000 = Money::fromUnits(3000);

class SlipAmount : public ::testing::Test {
protected:
    SlipAmount() {
        AddAgent(h.tdb, "A-1");
        db::DeclaraRecord s;
        s.maeAgente = "A-1";
        s.decAno = 2024;
        s.decMes = 3;
        s.decFecVenc = Date(2024, 4, 15);
        Insert(h.tdb, s);
        deed = Deed(105);
        Insert(h.tdb, deed);
        AddLine(1, k1500);
    }

    void AddLine(int number, Money perceived) {
        db::PerdetaRecord l = LineOfDeed(deed, number);
        l.pDetImpSel = perceived;
        l.pDetPercibe = "S";
        Insert(h.tdb, l);
        ASSERT_EQ(deeds::RefreshDeedTotals(h.tdb.ctx(), KeyOf(deed)), RecordOutcome::Done);
    }
    db::PercabeRecord Stored() { return StoredDeed(h.tdb.db(), KeyOf(deed)); }

    // Opens the panel as the register does for the deed as stored, answers Yes to the question
    // of `button` and prints to `destination` (none: the destination question is cancelled).
    void Press(const char* button, std::optional<ReportDestination> destination = ReportDestination::Screen) {
        db::PercabeRecord d = Stored();
        h.dialogs().nextAnswer(true);
        if (destination)
            h.reports.nextDestination(*destination);
        DeedKey k = KeyOf(d);
        Date due = Date(2024, 4, 15);
        long slip = d.pCabBoleta;
        Money total = d.pCabTotalSel;
        Date paid = d.pCabBolFPago;
        WhileWaiting(
            WPAGOSADELANTADOS::kName,
            [button](shell::FormBase* f) {
                Click(f, button);
                if (!f->isUnloaded())
                    Click(f, "Btn_cancel");
            },
            [&] {
                WPAGOSADELANTADOS::GXObjDsp(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, due, slip,
                                            total, paid);
            });
    }
    void Pay() {
        ASSERT_EQ(payments::PGRABAPAGOBOLETA(h.tdb.ctx(), KeyOf(deed), 2024, Date(2024, 3, 15), 4711),
                  RecordOutcome::Done);
    }
    Money PaidInAdvance() {
        EXPECT_EQ(statements::PACTUALDECLARA(h.tdb.ctx(), {"A-1", 2024, 3, 0}), RecordOutcome::Done);
        db::Recordset rs(h.tdb.db(), "DECLARA", "IDECLARA");
        EXPECT_TRUE(rs.seek("=", {db::Value{std::string("A-1")}, db::Value{std::int64_t{2024}},
                                  db::Value{std::int64_t{3}}, db::Value{std::int64_t{0}}}));
        return rs.money("DecPagosAdelan");
    }
    // The texts of the last slip printed.
    std::vector<std::string> LastSlipTexts() {
        std::vector<std::string> all;
        if (!h.reports.finished().empty())
            for (const ReportPage& page : h.reports.finished().back().document.pages)
                for (const std::string& t : page.texts())
                    all.push_back(t);
        return all;
    }

    PaymentsHarness h;
    db::PercabeRecord deed;
};

TEST_F(SlipAmount, TheSlipPrintedBeforeALineWasAddedIsWhatThePaymentPaid) {
    Press("Btn_refresh4");
    ASSERT_EQ(Stored().pCabBoleta, 1);
    AddLine(2, k1500);
    Pay();
    EXPECT_EQ(Stored().pCabTotalSel, k3000);
    EXPECT_EQ(Stored().pCabBolImporte, k1500);
    EXPECT_EQ(PaidInAdvance(), k1500);
}

// Every destination puts the slip in the person's hands; a cancelled question prints nothing,
// and a slip paid with no print recorded paid the deed's total.
struct DestinationCase {
    const char* name;
    std::optional<ReportDestination> destination;
    Money recorded;  // after the draw
    Money paid;      // after the second line and the payment
    friend void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.name; }
};

class SlipAmountByDestination : public SlipAmount, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(SlipAmountByDestination, ThePrintRecordsWhatTheSlipAsks) {
    const DestinationCase& c = GetParam();
    Press("Btn_refresh4", c.destination);
    EXPECT_EQ(Stored().pCabBolImporte, c.recorded);
    AddLine(2, k1500);
    Pay();
    EXPECT_EQ(PaidInAdvance(), c.paid);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlipAmountByDestination,
                         ::testing::Values(DestinationCase{"Screen", ReportDestination::Screen, k1500, k1500},
                                           DestinationCase{"Printer", ReportDestination::Printer, k1500, k1500},
                                           DestinationCase{"File", ReportDestination::File, k1500, k1500},
                                           DestinationCase{"Cancelled", std::nullopt, Money{}, k3000}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(SlipAmount, ThePaymentPaysTheLastSlipPrinted) {
    Press("Btn_refresh4");
    AddLine(2, k1500);
    Press("Btn_refresh3");
    EXPECT_EQ(Stored().pCabBolImporte, k3000);
    Pay();
    EXPECT_EQ(PaidInAdvance(), k3000);
}

// Slip paid for 1 500.00, a line of 600.00 added: the reprint shows 1 500.00 under the same
// number and changes nothing.
TEST_F(SlipAmount, APaidSlipReprintedShowsWhatWasPaidAndChangesNothing) {
    Press("Btn_refresh4");
    Pay();
    AddLine(2, Money::fromUnits(600));
    const db::PercabeRecord before = Stored();
    Press("Btn_refresh3");
    const std::vector<std::string> texts = LastSlipTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1500,00"), 4) << "amount perceived and total, both copies";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "2100,00"), 0);
    const db::PercabeRecord after = Stored();
    EXPECT_EQ(std::make_tuple(after.pCabBoleta, after.pCabBolFPago, after.pCabBolImporte),
              std::make_tuple(before.pCabBoleta, before.pCabBolFPago, before.pCabBolImporte));
    EXPECT_EQ(PaidInAdvance(), k1500);
}

// A payment stored by a program that does not keep the amount (NULL) or a header that never
// had one recorded (0) paid the deed's total: the reprint and the statement say so.
TEST_F(SlipAmount, APaidSlipWithNoAmountRecordedPaidTheDeedsTotal) {
    for (const char* none : {"NULL", "0"}) {
        SCOPED_TRACE(none);
        h.tdb.exec(std::string("UPDATE PERCABE SET PCabBoleta = 9, PCabBolFPago = '2024-03-10', PCabBolImporte = ") +
                   none);
        Press("Btn_refresh3");
        const std::vector<std::string> texts = LastSlipTexts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "1500,00"), 4);
        EXPECT_EQ(PaidInAdvance(), k1500);
    }
}

// The amount is recorded under the write lock as the deed stands then: a payment stored or a
// slip drawn anew meanwhile (another workstation) keeps what the file holds.
TEST_F(SlipAmount, TheRecordTakesOnlyTheUnpaidSlipThatWasPrinted) {
    struct Row {
        const char* name;
        const char* meanwhile;
        RecordOutcome outcome;
        Money recorded;
    };
    const Row rows[] = {
        {"unpaid", "", RecordOutcome::Done, k3000},
        {"paid meanwhile", "PCabBolFPago = '2024-03-10', PCabBolImporte = 15000000", RecordOutcome::NoAction, k1500},
        {"another slip", "PCabBoleta = 8", RecordOutcome::NoAction, Money{}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        h.tdb.exec("UPDATE PERCABE SET PCabBoleta = 7, PCabBolFPago = '0100-01-01', PCabBolImporte = 0");
        if (*r.meanwhile)
            h.tdb.exec(std::string("UPDATE PERCABE SET ") + r.meanwhile);
        EXPECT_EQ(payments::PGRABAIMPORTEBOLETA(h.tdb.ctx(), KeyOf(deed), 7, k3000), r.outcome);
        EXPECT_EQ(Stored().pCabBolImporte, r.recorded);
    }
    EXPECT_TRUE(h.dialogs().texts().empty());
}

}  // namespace
}  // namespace tarvi::test
