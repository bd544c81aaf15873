// What an advance-payment slip asks is what its payment paid. Deed A 105 has one line of
// 1 500.00; its slip is drawn and printed from the panel, then a second line of 1 500.00 is
// added (total 3 000.00) before the payment data are stored: the payment paid 1 500.00.
#include "support/DeedLine.h"
#include "PaymentsFormSupport.h"
#include "deeds/DeedHeader.h"
#include "payments/Slips.h"
#include "payments/ui/SlipAmountRows.h"
#include "payments/ui/WCARGAPAGO.h"
#include "payments/ui/WPAGOSADELANTADOS.h"
#include "statements/StatementTotals.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <optional>
#include <utility>

namespace tarvi::test {
namespace {

using db::RecordOutcome;
using payments::WCARGAPAGO;
using payments::WPAGOSADELANTADOS;
using Texts = std::vector<std::string>;

const Money k1500 = Money::fromUnits(1500);
const Money k3000 = Money::fromUnits(3000);

constexpr const char* kReprintNote =
    "El Total difiere del Importe de la Boleta impresa: reimprímala si se paga el Total.";
constexpr const char* kPaidNote = "El Total difiere del Importe pagado: la diferencia se deposita con la Declaración.";

// Reports whose destination question lets another workstation act first: the slip has been read
// by then, and is recorded after the print.
class ReportsMeanwhile : public ScriptedReports {
public:
    using ScriptedReports::ScriptedReports;
    std::function<void()> meanwhile;
    bool chooseDestination(const std::string& caption, ReportDestination& chosen) override {
        if (meanwhile)
            std::exchange(meanwhile, {})();
        return ScriptedReports::chooseDestination(caption, chosen);
    }
};

// What a payment form shows of the slip: its amount, the deed's total and the note under them.
std::tuple<std::string, std::string, std::string> Amounts(shell::FormBase* f, const char* amountBox) {
    return {Child<QLineEdit>(f, amountBox)->text().trimmed().toStdString(),
            Child<QLineEdit>(f, "edtGXVXtotalescritura")->text().trimmed().toStdString(),
            Child<QLabel>(f, "lblDifiere")->text().toStdString()};
}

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

    // Opens the panel as the register does for the deed as stored and runs `interact` in it.
    void InPanel(const std::function<void(shell::FormBase*)>& interact) {
        db::PercabeRecord d = Stored();
        DeedKey k = KeyOf(d);
        Date due = Date(2024, 4, 15);
        long slip = d.pCabBoleta;
        Money total = d.pCabTotalSel;
        Date paid = d.pCabBolFPago;
        WhileWaiting(WPAGOSADELANTADOS::kName, interact, [&] {
            WPAGOSADELANTADOS::GXObjDsp(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, due, slip, total,
                                        paid);
        });
    }
    // Opens the panel, answers Yes to the question of `button` and prints to `destination`
    // (none: the destination question is cancelled).
    void Press(const char* button, std::optional<ReportDestination> destination = ReportDestination::Screen) {
        h.dialogs().nextAnswer(true);
        if (destination)
            reports.nextDestination(*destination);
        InPanel([button](shell::FormBase* f) {
            Click(f, button);
            if (!f->isUnloaded())
                Click(f, "Btn_cancel");
        });
    }
    // Stores the payment of the amount the payment dialog shows.
    void Pay() { Pay(h.tdb.ctx()); }
    void Pay(Context& ctx) {
        const payments::SlipState shown = payments::ReadSlipState(ctx, KeyOf(deed));
        ASSERT_EQ(payments::PGRABAPAGOBOLETA(ctx, KeyOf(deed), 2024, Date(2024, 3, 15), 4711, shown),
                  RecordOutcome::Done);
    }
    // Opens the payment dialog of deed A 105's slip 7 and runs `interact` in it.
    static void InPaymentDialog(const std::function<void(shell::FormBase*)>& interact) {
        std::string agent = "A-1", protocol = "A";
        int year = 2024, bis = 0, sequence = 0;
        long number = 105, slip = 7;
        WhileWaiting(WCARGAPAGO::kName, interact,
                     [&] { WCARGAPAGO::GXObjDsp(agent, year, bis, number, protocol, sequence, slip); });
    }
    // Types the payment of 20/03/2024 with liquidation 4711/2024 into the dialog.
    static void TypePayment(shell::FormBase* f) {
        TypeAndLeave(Child<QLineEdit>(f, "edtGXVPcabbolfpago"), QStringLiteral("20/03/2024"));
        TypeAndLeave(Child<QLineEdit>(f, "edtGXVPcabbolnliq"), QStringLiteral("4711"));
        TypeAndLeave(Child<QLineEdit>(f, "edtGXVPcabbolaliq"), QStringLiteral("2024"));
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
        if (!reports.finished().empty())
            for (const ReportPage& page : reports.finished().back().document.pages)
                for (const std::string& t : page.texts())
                    all.push_back(t);
        return all;
    }

    PaymentsHarness h;
    ReportsMeanwhile reports{','};
    ScopedReportService scoped{reports};
    db::PercabeRecord deed;
};

// A slip the panel or the payment dialog cannot read (another workstation holds the file past
// the wait) is no slip of 0.00: the read fault is said once and the form closes.
TEST_F(SlipAmount, ASlipThatCannotBeReadIsSaidOnceAndTheFormCloses) {
    for (const char* form : {WPAGOSADELANTADOS::kName, WCARGAPAGO::kName}) {
        SCOPED_TRACE(form);
        h.dialogs().clear();
        std::unique_ptr<db::Database> other = h.tdb.openSecond();
        ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
        h.tdb.db().setBusyTimeout(20);
        db::PercabeRecord d = Stored();
        DeedKey k = KeyOf(d);
        Date due = Date(2024, 4, 15), paid = d.pCabBolFPago;
        long slip = 7;
        Money total = d.pCabTotalSel;
        // Each form says it in its start and closes: its entry returns at once.
        if (std::string(form) == WPAGOSADELANTADOS::kName)
            WPAGOSADELANTADOS::GXObjDsp(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, due, slip, total,
                                        paid);
        else
            WCARGAPAGO::GXObjDsp(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, slip);
        LetEventsEnd();
        other->exec("ROLLBACK");
        h.tdb.db().setBusyTimeout(db::kBusyWaitMs);
        EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(form)), nullptr);
        EXPECT_EQ(h.dialogs().texts(), (Texts{"Error No. 3000 El archivo de datos está reservado por otra estación "
                                              "de trabajo. Intente nuevamente."}));
    }
}

TEST_F(SlipAmount, TheSlipPrintedBeforeALineWasAddedIsWhatThePaymentPaid) {
    Press("Btn_refresh4");
    ASSERT_EQ(Stored().pCabBoleta, 1);
    AddLine(2, k1500);
    Pay();
    EXPECT_EQ(Stored().pCabTotalSel, k3000);
    EXPECT_EQ(Stored().pCabBolImporte, k1500);
    EXPECT_EQ(PaidInAdvance(), k1500);
}

// Every destination puts the slip in the person's hands; a cancelled question or a document
// that did not reach its destination (a printer or file error) prints nothing, and a slip paid
// with no print recorded paid the deed's total.
struct DestinationCase {
    const char* name;
    std::optional<ReportDestination> destination;
    Money recorded;  // after the draw
    Money paid;      // after the second line and the payment
    bool undelivered = false;
    friend void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.name; }
};

class SlipAmountByDestination : public SlipAmount, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(SlipAmountByDestination, ThePrintRecordsWhatTheSlipAsks) {
    const DestinationCase& c = GetParam();
    if (c.undelivered)
        reports.failNextDelivery();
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
                                           DestinationCase{"Cancelled", std::nullopt, Money{}, k3000},
                                           DestinationCase{"NotDelivered", ReportDestination::Printer, Money{}, k3000,
                                                           true}),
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

// Slip printed for 1 500.00, a line added (total 3 000.00): the panel and the payment dialog
// show the 1 500.00 the payment stores with the deed's total under it and what the difference
// means; once paid, and with a third line, the panel shows what was paid.
TEST_F(SlipAmount, ThePanelAndTheDialogShowWhatThePaymentStoresBesideTheDeedsTotal) {
    InPanel([](shell::FormBase* f) {
        EXPECT_EQ(Amounts(f, "edtGXVPcabtotalsel"), std::make_tuple("1500.00", "1500.00", ""));
        Click(f, "Btn_cancel");
    });
    Press("Btn_refresh4");
    AddLine(2, k1500);
    h.dialogs().nextAnswer(true);  // "Esta por Grabar Datos del Pago Anticipado. Confirma?"
    InPanel([&](shell::FormBase* panel) {
        EXPECT_EQ(Amounts(panel, "edtGXVPcabtotalsel"), std::make_tuple("1500.00", "3000.00", kReprintNote));
        WhileWaiting(
            WCARGAPAGO::kName,
            [](shell::FormBase* f) {
                EXPECT_EQ(Amounts(f, "edtGXVPcabbolimporte"), std::make_tuple("1500.00", "3000.00", kReprintNote));
                TypePayment(f);
                Click(f, "Grabo");
            },
            [&] { Click(panel, "Btn_pago"); });
    });
    EXPECT_EQ(Stored().pCabBolImporte, k1500);
    AddLine(3, k1500);
    InPanel([](shell::FormBase* f) {
        EXPECT_EQ(Amounts(f, "edtGXVPcabtotalsel"), std::make_tuple("1500.00", "4500.00", kPaidNote));
        Click(f, "Btn_cancel");
    });
}

// The panel opened on A 105 (1 500.00, no slip); another workstation deleted its only line. The
// refused draw shows the deed as it now stands: no 1 500.00 left on screen to ask again.
TEST_F(SlipAmount, ADrawRefusedForADeedEmptiedElsewhereShowsItsTotalNow) {
    h.dialogs().nextAnswer(true);  // "Esta por Generar un Pago Anticipado. Confirma?"
    InPanel([&](shell::FormBase* f) {
        EXPECT_EQ(Amounts(f, "edtGXVPcabtotalsel"), std::make_tuple("1500.00", "1500.00", ""));
        auto other = h.tdb.openSecond();
        ScriptedDialogs dialogs2;
        NullStatus status2;
        Context ctx2{*other, dialogs2, status2};
        ASSERT_TRUE(other->exec("DELETE FROM PERDETA"));
        ASSERT_EQ(deeds::RefreshDeedTotals(ctx2, KeyOf(deed)), RecordOutcome::Done);
        Click(f, "Btn_refresh4");
        EXPECT_EQ(Amounts(f, "edtGXVPcabtotalsel"), std::make_tuple("0.00", "0.00", ""));
        Click(f, "Btn_cancel");
    });
    EXPECT_EQ(h.dialogs().texts(),
              (Texts{"Esta por Generar un Pago Anticipado. Confirma?",
                     "La Escritura no tiene Operaciones Grabadas.\nNo se generó el Nro de Boleta."}));
    EXPECT_EQ(Stored().pCabBoleta, 0);
    EXPECT_TRUE(reports.finished().empty());
}

// The amount and the total differ as the slip and the forms show them, to the cent.
TEST(SlipAmountNote, SaysADifferenceOfACentAndNoneBelowIt) {
    const std::pair<Money, const char*> rows[] = {{Money::fromRaw(15000049), ""},
                                                  {Money::fromRaw(15000051), kReprintNote},
                                                  {Money::fromRaw(14999951), ""},
                                                  {Money::fromRaw(14999900), kReprintNote}};
    for (const auto& [total, note] : rows) {
        payments::SlipState s;
        s.slip = 7;
        s.amount = k1500;
        s.total = total;
        EXPECT_EQ(payments::SlipAmountNote(s), note) << total.raw();
    }
}

// Printed for 1 500.00; a line added; while the slip is printed again (for 3 000.00) another
// workstation stores the payment of the 1 500.00: nothing is recorded, the panel says the slip
// was paid meanwhile and for how much, shows it paid, and refuses the payment data.
TEST_F(SlipAmount, ASlipPaidWhileItWasPrintedSaysWhatWasPaid) {
    Press("Btn_refresh4");
    AddLine(2, k1500);
    auto second = h.tdb.openSecond();
    ScriptedDialogs dialogs2;
    NullStatus status2;
    Context ctx2{*second, dialogs2, status2};
    reports.meanwhile = [&] { Pay(ctx2); };
    h.dialogs().clear();
    h.dialogs().nextAnswer(true);  // reprint
    reports.nextDestination(ReportDestination::Printer);
    InPanel([](shell::FormBase* f) {
        Click(f, "Btn_refresh3");
        EXPECT_EQ(Amounts(f, "edtGXVPcabtotalsel"), std::make_tuple("1500.00", "3000.00", kPaidNote));
        Click(f, "Btn_pago");
        Click(f, "Btn_cancel");
    });
    const Texts slip = LastSlipTexts();
    EXPECT_EQ(std::count(slip.begin(), slip.end(), "3000,00"), 4) << "the slip printed asks the new total";
    EXPECT_EQ(h.dialogs().texts(),
              (Texts{"Desea ReImprimir Boleta de Pago Anticipado?",
                     "La Boleta Nro:1 fue pagada mientras se imprimía! Importe pagado:1500.00 - Fecha de Pago:15/03/24. "
                     "La Boleta impresa no debe pagarse.",
                     "Ya tiene cargado Fecha de Pago!:15/03/24"}));
    EXPECT_EQ(Stored().pCabBolImporte, k1500);
    EXPECT_EQ(PaidInAdvance(), k1500);
}

// The payment stores the amount the person saw: a slip printed again elsewhere since, the deed's
// total changed elsewhere while no print was recorded, a payment stored elsewhere, or the deed
// made "Sin Efecto" elsewhere, writes nothing and says which; the dialog then shows the slip
// anew, and is saved again or closes.
TEST_F(SlipAmount, ThePaymentDialogStoresOnlyTheAmountItShowed) {
    struct Row {
        const char* name;
        const char* recorded;   // PCabBolImporte when the dialog opens (total 3 000.00)
        const char* meanwhile;  // another workstation's change after the dialog read the slip
        const char* shownFirst;
        Texts texts;
        const char* shownAfter;  // nullptr: the dialog closed
        Money stored;            // PCabBolImporte at the end
        Date paidOn;
    };
    const Row rows[] = {
        {"printed again", "15000000", "PCabBolImporte = 30000000", "1500.00",
         {"El Importe de la Boleta cambió: se imprimió nuevamente por 3000.00. Verifique el Importe y Grabe "
          "nuevamente."},
         "3000.00", k3000, Date(2024, 3, 20)},
        {"total changed", "0", "PCabTotalSel = 45000000", "3000.00",
         {"El Total de la Escritura cambió en otra estación de trabajo: el Importe a pagar es ahora 4500.00. "
          "Verifique el Importe y Grabe nuevamente."},
         "4500.00", Money::fromUnits(4500), Date(2024, 3, 20)},
        {"paid", "15000000", "PCabBolFPago = '2024-03-10', PCabBolNLiq = 99, PCabBolALiq = 2024", "1500.00",
         {"Ya tiene cargado Fecha de Pago!:10/03/24"}, nullptr, k1500, Date(2024, 3, 10)},
        {"made Sin Efecto", "15000000", "PCabAnula = 'S'", "1500.00",
         {"La Escritura fue dejada Sin Efecto en otra estación de trabajo mientras se cargaba el pago: no se "
          "grabaron los datos del pago."},
         nullptr, k1500, EmptyDate},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        h.tdb.exec(std::string("UPDATE PERCABE SET PCabBoleta = 7, PCabBolFPago = '0100-01-01', PCabBolNLiq = 0, "
                               "PCabBolALiq = 0, PCabAnula = '', PCabBolImporte = ") +
                   r.recorded);
        AddLine(2, k1500);
        h.dialogs().clear();
        InPaymentDialog([&](shell::FormBase* f) {
            EXPECT_EQ(std::get<0>(Amounts(f, "edtGXVPcabbolimporte")), r.shownFirst);
            std::unique_ptr<db::Database> other = h.tdb.openSecond();
            ASSERT_TRUE(other->exec(std::string("UPDATE PERCABE SET ") + r.meanwhile));
            TypePayment(f);
            Click(f, "Grabo");
            EXPECT_EQ(h.dialogs().texts(), r.texts);
            EXPECT_EQ(f->isUnloaded(), r.shownAfter == nullptr);
            if (!r.shownAfter)
                return;
            EXPECT_EQ(Amounts(f, "edtGXVPcabbolimporte"), std::make_tuple(r.shownAfter, r.shownAfter, ""));
            Click(f, "Grabo");  // the amount now shown
        });
        const db::PercabeRecord stored = Stored();
        EXPECT_EQ(std::make_tuple(stored.pCabBolImporte, stored.pCabBolFPago), std::make_tuple(r.stored, r.paidOn));
        h.tdb.exec("DELETE FROM PERDETA WHERE PDetNro = 2");
    }
}

// Slip 7's print of 1 500.00 is recorded (the deed's total then); while the payment dialog is
// open, another workstation adds a line of 1 500.00 or deletes the only one. The payment stores
// what the slip asked (what the bank collected) and says the deed's total now, which the
// statement settles.
TEST_F(SlipAmount, APaymentAfterTheTotalMovedStoresWhatTheSlipAskedAndSaysTheNewTotal) {
    struct Row {
        const char* name;
        const char* meanwhile;
        const char* total;
    };
    const Row rows[] = {
        {"a line added",
         "INSERT INTO PERDETA (PDetNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PDetPercibe, "
         "PDetImpSel) VALUES (2, 'A-1', 'A', 105, 2024, 0, 0, 'S', 15000000); "
         "UPDATE PERCABE SET PCabCantOper = 2, PCabTotalSel = 30000000",
         "3000.00"},
        {"the last line deleted", "DELETE FROM PERDETA; UPDATE PERCABE SET PCabCantOper = 0, PCabTotalSel = 0",
         "0.00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        h.tdb.exec("DELETE FROM PERDETA");
        AddLine(1, k1500);
        h.tdb.exec("UPDATE PERCABE SET PCabBoleta = 7, PCabBolFPago = '0100-01-01', PCabBolImporte = 15000000");
        h.dialogs().clear();
        InPaymentDialog([&](shell::FormBase* f) {
            EXPECT_EQ(Amounts(f, "edtGXVPcabbolimporte"), std::make_tuple("1500.00", "1500.00", ""));
            ASSERT_TRUE(h.tdb.openSecond()->exec(r.meanwhile));
            TypePayment(f);
            Click(f, "Grabo");
            EXPECT_TRUE(f->isUnloaded());
        });
        EXPECT_EQ(h.dialogs().texts(),
                  (Texts{std::string("Se grabaron los datos del pago por 1500.00, el Importe de la Boleta. El Total de "
                                     "la Escritura cambió en otra estación de trabajo y es ahora ") +
                         r.total + ": la Declaración Jurada liquida la diferencia."}));
        const db::PercabeRecord stored = Stored();
        EXPECT_EQ(std::make_tuple(stored.pCabBolImporte, stored.pCabBolFPago, stored.pCabBolNLiq),
                  std::make_tuple(k1500, Date(2024, 3, 20), 4711));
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
        EXPECT_EQ(payments::PGRABAIMPORTEBOLETA(h.tdb.ctx(), KeyOf(deed), 7, k3000).outcome, r.outcome);
        EXPECT_EQ(Stored().pCabBolImporte, r.recorded);
    }
    EXPECT_TRUE(h.dialogs().texts().empty());
}

}  // namespace
}  // namespace tarvi::test
