/*
 * Drives the advance-payment slip panel and the payment-entry dialog through their widgets and
 * checks what they say, print and store. Each test opens a form with WhileWaiting, which runs the
 * call that opens it and hands the open form to an interaction lambda; RunPanel and
 * RunPaymentDialog wrap that call and then check that the by-reference parameters come back
 * unchanged. Answers and report destinations are queued on the harness before the click that uses
 * them, in the order the form asks for them. Results are read from the shown message texts, the
 * finished reports and the deed header stored afterwards.
 */
#include "support/DeedLine.h"
#include "PaymentsFormSupport.h"
#include "deeds/DeedHeader.h"
#include "payments/ui/WCARGAPAGO.h"
#include "statements/StatementTotals.h"
#include "payments/ui/WPAGOSADELANTADOS.h"
#include "shell/Boxes.h"
#include "statements/Footing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>

#include <functional>

namespace tarvi::test {
namespace {

using payments::WCARGAPAGO;
using payments::WPAGOSADELANTADOS;
using Texts = std::vector<std::string>;

// The question the draw button asks first. Tests compare whole texts, so every character must
// match what the panel shows.
constexpr const char* kDrawQuestion = "Esta por Generar un Pago Anticipado. Confirma?";
// With the cases' dates, a due date of 16/03/2024 passes the check and 15/03/2024 gets this
// refusal, for both drawing and reprinting.
constexpr const char* kPeriodClosed =
    "Solo puede Emitir Boletas de Pago hasta un día antes del vencimiento del Periodo!";
// Asked by the panel's "Btn_pago" before the payment dialog opens; a Yes opens the dialog and a No
// closes the panel.
constexpr const char* kPayQuestion = "Esta por Grabar Datos del Pago Anticipado. Confirma?";

// The panel's ten parameters, as the deed register passes them.
struct PanelArgs {
    // Deed 55 of agent A-1, the deed most tests store.
    DeedKey deed = KeyOf(Deed(55));
    // One day after the refused due date, so default arguments pass the due-date check.
    Date due = Date(2024, 3, 16);
    // 0 means no slip drawn yet; the panel then disables reprint and payment.
    long slip = 0;
    Money total = Money::fromUnits(812);
    // An empty date means unpaid; a set date makes "Btn_pago" only report the payment.
    Date paid = EmptyDate;
};

// Opens the panel, runs `interact` in it, and checks the parameters come back unchanged.
void RunPanel(PanelArgs args, const std::function<void(shell::FormBase*)>& interact) {
    // The arguments are passed by reference, so this copy lets the test prove the panel writes
    // nothing back into them.
    const PanelArgs before = args;
    WhileWaiting(WPAGOSADELANTADOS::kName, interact, [&] {
        WPAGOSADELANTADOS::GXObjDsp(args.deed.agent, args.deed.year, args.deed.bis, args.deed.number,
                                    args.deed.protocol, args.deed.sequence, args.due, args.slip, args.total, args.paid);
    });
    // The four remaining values are compared as one tuple so that a failure shows all of them
    // together.
    EXPECT_EQ(args.deed, before.deed);
    EXPECT_EQ(std::make_tuple(args.due, args.slip, args.total, args.paid),
              std::make_tuple(before.due, before.slip, before.total, before.paid));
}

// One way through the draw button: the due date, whether the deed exists, the answer to the
// question, how many clicks, and the expected texts, stored slip and number of prints.
struct DrawCase {
    const char* name;
    Date due;
    bool deedStored;
    bool answer;
    int clicks;
    Texts texts;
    long stored;   // PCabBoleta afterwards
    int printed;   // slips printed
    friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
};

class DrawSlipInPanel : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawSlipInPanel, AsksChecksTheDueDateDrawsAndPrintsOnce) {
    const DrawCase& c = GetParam();
    PaymentsHarness h;
    // The last argument is the agent's slip floor: with 56 the first draw gives 57.
    AddAgent(h.tdb, "A-1", 0, 0, 56);
    if (c.deedStored)
        InsertPerceiving(h.tdb, Deed(55));
    // Only one answer is queued. A second click on a deed that already holds a slip reports its
    // number without asking again.
    h.dialogs().nextAnswer(c.answer);
    // The print that follows a successful draw goes to the screen and is counted in finished().
    h.reports.nextDestination(ReportDestination::Screen);
    PanelArgs args;
    args.due = c.due;
    RunPanel(args, [&](shell::FormBase* f) {
        // Two clicks in the case that draws: the first draws and prints, the second must refuse to
        // draw again.
        for (int i = 0; i < c.clicks; ++i)
            Click(f, "Btn_refresh4");
        Click(f, "Btn_cancel");
    });
    EXPECT_EQ(h.dialogs().texts(), c.texts);
    EXPECT_EQ(StoredDeed(h.tdb.db(), KeyOf(Deed(55))).pCabBoleta, c.stored);
    EXPECT_EQ(static_cast<int>(h.reports.finished().size()), c.printed);
}

// EmptyDueDate answers Yes, yet nothing is stored, printed or said after the question.
// FailedDrawPrintsNothing stores no deed, so the draw reports the deed as deleted.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawSlipInPanel,
    ::testing::Values(
        DrawCase{"AnsweredNo", Date(2024, 3, 16), true, false, 1, {kDrawQuestion}, 0, 0},
        DrawCase{"EmptyDueDate", EmptyDate, true, true, 1, {kDrawQuestion}, 0, 0},
        DrawCase{"DueTomorrowDrawsPrintsThenRefusesASecond", Date(2024, 3, 16), true, true, 2,
                 {kDrawQuestion, "Ya tiene Generada Boleta Nro:57"}, 57, 1},
        DrawCase{"DueToday", Date(2024, 3, 15), true, true, 1, {kDrawQuestion, kPeriodClosed}, 0, 0},
        DrawCase{"FailedDrawPrintsNothing", Date(2024, 3, 16), false, true, 1,
                 {kDrawQuestion, "La Escritura ya no existe: fue borrada en otra estación de trabajo.\nNo se generó el Nro de Boleta."}, 0, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Both workstations opened the panel of deed 55 without a slip; the other drew slip 57 while
// this one's "Esta por Generar..." was on screen. "Sí" here keeps 57 (no 58 is drawn), says the
// deed was numbered at another workstation and offers to reprint 57; once known, the panel
// answers as for a slip it drew.
TEST(SlipPanel, ADeedNumberedAtAnotherWorkstationMeanwhileKeepsItsNumberAndOffersItsReprint) {
    for (const bool reprint : {true, false}) {
        SCOPED_TRACE(reprint);
        PaymentsHarness h;
        AddAgent(h.tdb, "A-1", 0, 0, 56);
        InsertPerceiving(h.tdb, Deed(55));
        // A second connection to the same file plays the other workstation.
        std::unique_ptr<db::Database> other = h.tdb.openSecond();
        ScriptedDialogs otherDialogs;
        NullStatus otherStatus;
        Context otherCtx{*other, otherDialogs, otherStatus};
        // The hook runs while the draw question is on screen, so the other workstation's draw of
        // 57 falls between this panel's question and its own draw.
        h.dialogs().onShow([&](const ScriptedDialogs::Shown& box) {
            if (box.text == kDrawQuestion) {
                EXPECT_EQ(payments::PGENERABOLETA(otherCtx, KeyOf(Deed(55))).number, 57);
            }
        });
        h.dialogs().nextAnswer(true);
        // The second answer goes to the "en otra estación de trabajo" reprint offer; the loop
        // tries both Yes and No.
        h.dialogs().nextAnswer(reprint);
        h.reports.nextDestination(ReportDestination::Printer);
        RunPanel({}, [&](shell::FormBase* f) {
            Click(f, "Btn_refresh4");
            // The panel takes the number the other workstation stored; it draws no 58.
            EXPECT_EQ(static_cast<WPAGOSADELANTADOS*>(f)->slipNumber(), 57);
            // Once the panel knows 57, a second click gives the plain "Ya tiene Generada Boleta"
            // answer, as for a slip this panel drew.
            Click(f, "Btn_refresh4");
            Click(f, "Btn_cancel");
        });
        EXPECT_EQ(h.dialogs().texts(),
                  (Texts{kDrawQuestion,
                         "La Escritura ya tiene Generada Boleta Nro:57 en otra estación de trabajo. Desea ReImprimir "
                         "Boleta de Pago Anticipado?",
                         "Ya tiene Generada Boleta Nro:57"}));
        EXPECT_EQ(StoredDeed(h.tdb.db(), KeyOf(Deed(55))).pCabBoleta, 57);
        ASSERT_EQ(h.reports.finished().size(), reprint ? 1u : 0u);
        if (reprint) {
            const std::vector<std::string> texts = h.reports.finished()[0].document.pages.at(0).texts();
            // A slip prints two copies, so the held number appears exactly twice in the page's
            // texts.
            EXPECT_EQ(std::count(texts.begin(), texts.end(), "57"), 2) << "the slip held, in both copies";
        }
    }
}

TEST(SlipPanel, ASlipPassedAsZeroDisablesPrintAndPaymentForGoodButTheCommandsRun) {
    PaymentsHarness h;
    InsertPerceiving(h.tdb, Deed(55));
    // Queued in the order they are used: the draw's Yes and its screen print, then the menu
    // reprint's Yes and its printer destination. No third answer is queued for kPayQuestion.
    h.dialogs().nextAnswer(true);  // draw
    h.reports.nextDestination(ReportDestination::Screen);
    h.dialogs().nextAnswer(true);  // reprint through the menu
    h.reports.nextDestination(ReportDestination::Printer);
    RunPanel({}, [&](shell::FormBase* f) {
        // Before the draw, only the draw and cancel buttons are checked; both are enabled.
        EXPECT_TRUE(Child<QAbstractButton>(f, "Btn_refresh4")->isEnabled());
        EXPECT_TRUE(Child<QAbstractButton>(f, "Btn_cancel")->isEnabled());
        Click(f, "Btn_refresh4");
        EXPECT_EQ(static_cast<WPAGOSADELANTADOS*>(f)->slipNumber(), 1);
        // The panel was opened with slip 0, so reprint and payment stay disabled after the draw,
        // yet the menu commands below still run.
        EXPECT_FALSE(Child<QAbstractButton>(f, "Btn_refresh3")->isEnabled());
        EXPECT_FALSE(Child<QAbstractButton>(f, "Btn_pago")->isEnabled());
        EXPECT_TRUE(f->GXDspMnu(QStringLiteral("Imprimir")));
        EXPECT_TRUE(f->GXDspMnu(QStringLiteral("CargaPago")));  // answered No: the panel closes
    });
    EXPECT_EQ(h.dialogs().texts(), (Texts{kDrawQuestion, "Desea ReImprimir Boleta de Pago Anticipado?", kPayQuestion}));
    // Two reports: the print after the draw and the reprint asked for through the menu.
    EXPECT_EQ(h.reports.finished().size(), 2u);
    // loaded() gives null once the panel has closed, here after the payment question was answered
    // No.
    EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(WPAGOSADELANTADOS::kName)), nullptr);
}

struct ReprintCase {
    const char* name;
    Date due;
    bool answer;
    Texts texts;
    int printed;
    friend void PrintTo(const ReprintCase& c, std::ostream* os) { *os << c.name; }
};

class ReprintSlip : public ::testing::TestWithParam<ReprintCase> {};

// A deed already holding slip 57 is stored, and the panel is opened with that slip, so
// "Btn_refresh3" reprints it.
TEST_P(ReprintSlip, AsksThenPrintsUntilTheDayBeforeTheDueDate) {
    const ReprintCase& c = GetParam();
    PaymentsHarness h;
    db::PercabeRecord d = Deed(55);
    d.pCabBoleta = 57;
    InsertPerceiving(h.tdb, d);
    h.dialogs().nextAnswer(c.answer);
    h.reports.nextDestination(ReportDestination::Screen);
    PanelArgs args;
    args.slip = 57;
    args.due = c.due;
    RunPanel(args, [&](shell::FormBase* f) {
        Click(f, "Btn_refresh3");
        Click(f, "Btn_cancel");
    });
    EXPECT_EQ(h.dialogs().texts(), c.texts);
    EXPECT_EQ(static_cast<int>(h.reports.finished().size()), c.printed);
}

constexpr const char* kReprint = "Desea ReImprimir Boleta de Pago Anticipado?";
// NoDueDate answers Yes and still prints nothing and says nothing more, like the empty due date
// when drawing.
INSTANTIATE_TEST_SUITE_P(Cases, ReprintSlip,
                         ::testing::Values(ReprintCase{"Yes", Date(2024, 3, 16), true, {kReprint}, 1},
                                           ReprintCase{"No", Date(2024, 3, 16), false, {kReprint}, 0},
                                           ReprintCase{"DueToday", Date(2024, 3, 15), true, {kReprint, kPeriodClosed}, 0},
                                           ReprintCase{"NoDueDate", EmptyDate, true, {kReprint}, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// No deed is stored: a paid date among the arguments is enough for "Btn_pago" to answer without
// reading the file.
TEST(SlipPanel, APaidSlipSaysSoAndTheOpenPanelStays) {
    PaymentsHarness h;
    PanelArgs args;
    args.slip = 57;
    args.paid = Date(2024, 3, 14);
    RunPanel(args, [&](shell::FormBase* f) {
        Click(f, "Btn_pago");
        EXPECT_FALSE(f->isUnloaded());
        Click(f, "Btn_cancel");
    });
    // The payment date shows as dd/MM/yy: 14/03/2024 becomes "14/03/24".
    EXPECT_EQ(h.dialogs().texts(), (Texts{"Ya tiene cargado Fecha de Pago!:14/03/24"}));
}

TEST(SlipPanel, PaymentDataAreEnteredInTheDialogAndThePanelCloses) {
    PaymentsHarness h;
    db::PercabeRecord d = Deed(55);
    d.pCabBoleta = 57;
    InsertPerceiving(h.tdb, d);
    // The Yes goes to kPayQuestion, which opens the payment dialog.
    h.dialogs().nextAnswer(true);
    PanelArgs args;
    args.slip = 57;
    RunPanel(args, [&](shell::FormBase* panel) {
        // WhileWaiting nests: the dialog is opened by the panel's "Btn_pago" click, and its
        // interaction fills the boxes and saves.
        WhileWaiting(WCARGAPAGO::kName, [](shell::FormBase* f) {
            // The slip box is filled from the panel's slip number.
            EXPECT_EQ(Child<QLineEdit>(f, "edtGXVPcabboleta")->text(), QStringLiteral("57"));
            Child<QLineEdit>(f, "edtGXVPcabbolfpago")->setText(QStringLiteral("20/03/2024"));
            Child<QLineEdit>(f, "edtGXVPcabbolnliq")->setText(QStringLiteral("4711"));
            Child<QLineEdit>(f, "edtGXVPcabbolaliq")->setText(QStringLiteral("2024"));
            Click(f, "Grabo");
        }, [&] { Click(panel, "Btn_pago"); });
    });
    const db::PercabeRecord paid = StoredDeed(h.tdb.db(), KeyOf(d));
    // The three typed texts are stored as a date and two integers.
    EXPECT_EQ(std::make_tuple(paid.pCabBolFPago, paid.pCabBolNLiq, paid.pCabBolALiq),
              std::make_tuple(Date(2024, 3, 20), 4711, 2024));
    EXPECT_EQ(h.dialogs().texts(), (Texts{kPayQuestion}));
}

// The two amounts are as wide as any total and stay inside the panel behind them, their labels
// whole before them and the note under them: the slip panel's on "Rect8", the payment dialog's
// on "Cuad_1".
TEST(PaymentForms, TheAmountsFitInsideTheirPanelWithTheirLabelsWhole) {
    PaymentsHarness h;
    db::PercabeRecord d = Deed(55);
    d.pCabBoleta = 57;
    // The largest total prints as a fifteen-digit integer part with two decimals, which is the
    // widest text a total box must hold.
    d.pCabTotalSel = shell::NumberBox::kLargestAmount;
    // A negative twelve-digit amount, so the minus sign also takes room in the slip-amount box.
    d.pCabBolImporte = Money::fromUnits(-999999999999);
    Insert(h.tdb, d);
    // Checks one amount row and the total row: both boxes and their labels lie inside the panel,
    // the box text is not clipped, and the label text ends before its box. Also checks that the
    // note is inside the panel and tall enough for its wrapped text.
    const auto fits = [](shell::FormBase* f, const char* panelName, const char* label, const char* box) {
        const QRect panel = Child<QWidget>(f, panelName)->geometry();
        const std::pair<const char*, const char*> rows[] = {{label, box}, {"lblTotalEscritura", "edtGXVXtotalescritura"}};
        for (const auto& [labelName, boxName] : rows) {
            const auto* l = Child<QLabel>(f, labelName);
            const auto* b = Child<QLineEdit>(f, boxName);
            EXPECT_TRUE(panel.contains(b->geometry())) << boxName;
            // The box is wider than its text, so no digit is cut off.
            EXPECT_GT(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << boxName;
            EXPECT_TRUE(panel.contains(l->geometry())) << labelName;
            EXPECT_LT(l->x() + l->fontMetrics().horizontalAdvance(l->text()), b->x()) << labelName;
        }
        const auto* note = Child<QLabel>(f, "lblDifiere");
        EXPECT_FALSE(note->text().isEmpty());
        EXPECT_TRUE(panel.contains(note->geometry()));
        // heightForWidth gives the height the wrapped note needs at its current width.
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "the note is cut";
    };
    PanelArgs args;
    args.slip = 57;
    args.total = d.pCabTotalSel;
    // The Yes goes to the question "Btn_pago" asks before the dialog opens.
    h.dialogs().nextAnswer(true);
    RunPanel(args, [&](shell::FormBase* panel) {
        // Shows the largest total in full, with a point as the decimal separator.
        EXPECT_EQ(Child<QLineEdit>(panel, "edtGXVXtotalescritura")->text(), QStringLiteral("922337203685477.58"));
        fits(panel, "Rect8", "lbl19", "edtGXVPcabtotalsel");
        WhileWaiting(WCARGAPAGO::kName, [&](shell::FormBase* f) {
            fits(f, "Cuad_1", "lblImporte", "edtGXVPcabbolimporte");
            Click(f, "Btn_cancel");
        }, [&] { Click(panel, "Btn_pago"); });
    });
}

// Opens the payment dialog of deed 55's slip 57, runs `interact` in it, and checks the seven
// parameters come back unchanged.
void RunPaymentDialog(const std::function<void(shell::FormBase*)>& interact) {
    // Held in locals because GXObjDsp takes them by reference; the check below shows the dialog
    // changed none of them.
    std::string agent = "A-1", protocol = "A";
    int year = 2024, bis = 0, sequence = 0;
    long number = 55, slip = 57;
    WhileWaiting(WCARGAPAGO::kName, interact,
                 [&] { WCARGAPAGO::GXObjDsp(agent, year, bis, number, protocol, sequence, slip); });
    EXPECT_EQ(std::make_tuple(agent, protocol, year, bis, number, sequence, slip),
              std::make_tuple(std::string("A-1"), std::string("A"), 2024, 0, 55L, 0, 57L));
}

TEST(PaymentDialog, ASaveWithNothingTypedSaysTheThreeMessagesInOrderAndWritesNothing) {
    PaymentsHarness h;
    Insert(h.tdb, Deed(55));
    RunPaymentDialog([&](shell::FormBase* f) {
        // U11V132 is the dialog's check-and-save step; it is called directly here to read its
        // result.
        auto* dialog = static_cast<WCARGAPAGO*>(f);
        EXPECT_FALSE(dialog->U11V132());
        // With every box empty, all three messages come in one pass, in box order, rather than
        // stopping at the first.
        EXPECT_EQ(h.dialogs().texts(), (Texts{"Ingrese Fecha de Pago", "Ingrese Nro Liq!", "Ingrese Año Liq!"}));
        h.dialogs().clear();
        // A negative number and year are no number either; a deed that is gone is not paid.
        Child<QLineEdit>(f, "edtGXVPcabbolfpago")->setText(QStringLiteral("20/03/2024"));
        Child<QLineEdit>(f, "edtGXVPcabbolnliq")->setText(QStringLiteral("-5"));
        Child<QLineEdit>(f, "edtGXVPcabbolaliq")->setText(QStringLiteral("-2024"));
        // The date is now valid, so only the two number messages remain.
        EXPECT_FALSE(dialog->U11V132());
        EXPECT_EQ(h.dialogs().texts(), (Texts{"Ingrese Nro Liq!", "Ingrese Año Liq!"}));
        EXPECT_FALSE(f->isUnloaded());
        Click(f, "Btn_cancel");
    });
    // No payment date was stored after either refused save.
    EXPECT_EQ(StoredDeed(h.tdb.db(), KeyOf(Deed(55))).pCabBolFPago, EmptyDate);
}

// Slip 20 printed for 1 500.00 and paid (15/12/2026, liquidation 556677/2026); then a line of
// 50 000 000.00 added to the deed. The payment paid 1 500.00 and stays so: the statement takes
// that as paid in advance and leaves the new line to the deposit.
TEST(PaymentDialog, ThePaymentKeepsWhatTheSlipAskedWhenTheDeedGrowsLater) {
    PaymentsHarness h;
    AddAgent(h.tdb, "A-1");
    // A March 2024 statement row for PACTUALDECLARA to recompute at the end.
    db::DeclaraRecord statement;
    statement.maeAgente = "A-1";
    statement.decAno = 2024;
    statement.decMes = 3;
    Insert(h.tdb, statement);
    db::PercabeRecord d = Deed(55);
    d.pCabBoleta = 20;
    d.pCabTotalSel = Money::fromUnits(1500);
    d.pCabCantOper = 1;
    Insert(h.tdb, d);
    // Builds a line that perceives the given amount.
    const auto line = [&](int number, Money perceived) {
        db::PerdetaRecord l = test::LineOfDeed(d, number);
        l.pDetImpSel = perceived;
        l.pDetPercibe = "S";
        return l;
    };
    Insert(h.tdb, line(1, Money::fromUnits(1500)));

    RunPaymentDialog([&](shell::FormBase* f) {
        // TypeAndLeave types and then moves the focus away, so the box's leave checks run as they
        // would for a user.
        TypeAndLeave(Child<QLineEdit>(f, "edtGXVPcabbolfpago"), QStringLiteral("15/12/2026"));
        TypeAndLeave(Child<QLineEdit>(f, "edtGXVPcabbolnliq"), QStringLiteral("556677"));
        TypeAndLeave(Child<QLineEdit>(f, "edtGXVPcabbolaliq"), QStringLiteral("2026"));
        Click(f, "Grabo");
    });
    db::PercabeRecord paid = StoredDeed(h.tdb.db(), KeyOf(d));
    // The slip amount is set at payment time from the deed's total of 1 500.00.
    EXPECT_EQ(std::make_tuple(paid.pCabBolFPago, paid.pCabBolNLiq, paid.pCabBolALiq, paid.pCabBolImporte),
              std::make_tuple(Date(2026, 12, 15), 556677, 2026, Money::fromUnits(1500)));

    Insert(h.tdb, line(2, Money::fromUnits(50000000)));
    // Recomputes the header from its lines: 1 500.00 + 50 000 000.00 = 50 001 500.00.
    ASSERT_EQ(deeds::RefreshDeedTotals(h.tdb.ctx(), KeyOf(d)), db::RecordOutcome::Done);
    paid = StoredDeed(h.tdb.db(), KeyOf(d));
    EXPECT_EQ(paid.pCabTotalSel, Money::fromUnits(50001500));
    EXPECT_EQ(paid.pCabBolImporte, Money::fromUnits(1500)) << "what was paid does not grow with the deed";

    // Recomputes the agent's March 2024 statement from its deeds.
    ASSERT_EQ(statements::PACTUALDECLARA(h.tdb.ctx(), {"A-1", 2024, 3, 0}), db::RecordOutcome::Done);
    db::Recordset rs(h.tdb.db(), "DECLARA", "IDECLARA");
    // Reads the statement back through the IDECLARA index, keyed by the same record.
    ASSERT_TRUE(rs.seek("=", db::DeclaraMap().key(statement)));
    const db::DeclaraRecord totals = db::DeclaraMap().read(rs);
    EXPECT_EQ(totals.decPagosAdelan, Money::fromUnits(1500));
    // The deposit is the deed's 50 001 500.00 less the 1 500.00 already paid.
    EXPECT_EQ(totals.decMontoDepositar, Money::fromUnits(50000000));
}

// Every label's text ends before the box beside it, and every control lies inside the dialog.
TEST(PaymentDialog, LabelsEndBeforeTheirBoxesAndNothingIsOutside) {
    PaymentsHarness h;
    Insert(h.tdb, Deed(55));
    RunPaymentDialog([&](shell::FormBase* f) {
        const std::pair<const char*, const char*> labelAndBox[] = {{"lbl4", "edtGXVPcabboleta"},
                                                                   {"lbl6", "edtGXVPcabbolfpago"},
                                                                   {"lbl8", "edtGXVPcabbolnliq"}};
        for (const auto& [labelName, boxName] : labelAndBox) {
            auto* label = Child<QLabel>(f, labelName);
            const QWidget* box = Child<QWidget>(f, boxName);
            const int textRight = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LT(textRight, box->x()) << labelName;
            // The label is also wide enough for its whole text, so the text is not elided.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << labelName;
        }
        // Only visible direct children are checked; nested widgets are placed inside their own
        // parents.
        for (QWidget* child : f->findChildren<QWidget*>()) {
            if (child->isVisible() && child->parentWidget() == f) {
                EXPECT_TRUE(f->rect().contains(child->geometry())) << child->objectName().toStdString();
            }
        }
        Click(f, "Btn_cancel");
    });
}

// "Ingrese Fecha de Pago" comes when the user leaves the empty date box, not when another window,
// the menu bar or a pop-up takes the focus for a while.
TEST(PaymentDialog, TheEmptyDateIsAskedForOnlyWhenTheUserLeavesTheBox) {
    PaymentsHarness h;
    Insert(h.tdb, Deed(55));
    RunPaymentDialog([&](shell::FormBase* f) {
        auto* date = Child<QLineEdit>(f, "edtGXVPcabbolfpago");
        // Focus lost to another window, the menu bar or a pop-up is only for a while; leaving by
        // mouse or Tab is the user leaving the box.
        const std::pair<Qt::FocusReason, bool> reasons[] = {{Qt::ActiveWindowFocusReason, false},
                                                           {Qt::MenuBarFocusReason, false},
                                                           {Qt::PopupFocusReason, false},
                                                           {Qt::MouseFocusReason, true},
                                                           {Qt::TabFocusReason, true}};
        for (const auto& [reason, asks] : reasons) {
            h.dialogs().clear();
            // The focus-out event is sent straight to the box without moving the focus, so the
            // date stays empty for every reason in turn.
            QFocusEvent out(QEvent::FocusOut, reason);
            QApplication::sendEvent(date, &out);
            EXPECT_EQ(h.dialogs().texts(), asks ? Texts{"Ingrese Fecha de Pago"} : Texts{}) << reason;
        }
        Click(f, "Btn_cancel");
    });
}

// The empty date left by a held "Cancelar": nothing is asked and the one click closes the dialog.
TEST(PaymentDialog, AHeldCancelFromTheEmptyDateClosesWithoutAWord) {
    PaymentsHarness h;
    Insert(h.tdb, Deed(55));
    bool closed = false;
    RunPaymentDialog([&](shell::FormBase* f) {
        auto* date = Child<QLineEdit>(f, "edtGXVPcabbolfpago");
        // The Tab reason matches how a user arrives, so leaving by mouse would normally ask for
        // the date.
        date->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        h.dialogs().clear();
        auto* cancel = Child<QWidget>(f, "Btn_cancel");
        // Mouse events go to the frame's window, so the button's centre is mapped into frame
        // coordinates.
        const QPoint at = cancel->mapTo(&h.frame, cancel->rect().center());
        // The press moves the focus from the empty date box to the button with a mouse reason, the
        // case that normally asks for the date.
        QTest::mousePress(h.frame.windowHandle(), Qt::LeftButton, {}, at);
        // Several event-loop passes while the button is held let any delayed message or reaction
        // appear before the release.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QTest::mouseRelease(h.frame.windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        // Recorded before the fallback click, which only closes a dialog left open so that
        // RunPaymentDialog can return.
        closed = f->isUnloaded();
        if (!closed)
            Click(f, "Btn_cancel");
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(h.dialogs().texts(), Texts{});
}

// Another workstation holds the data file past the wait: the payment is refused with the words
// every refused task says, and the dialog stays open to be saved again.
TEST(PaymentDialog, APaymentRefusedByAHeldFileSaysTheProgramsOneTextAndStaysOpen) {
    PaymentsHarness h;
    db::PercabeRecord d = Deed(55);
    d.pCabBoleta = 57;
    InsertPerceiving(h.tdb, d);
    std::unique_ptr<db::Database> other = h.tdb.openSecond();
    RunPaymentDialog([&](shell::FormBase* f) {
        Child<QLineEdit>(f, "edtGXVPcabbolfpago")->setText(QStringLiteral("20/03/2024"));
        Child<QLineEdit>(f, "edtGXVPcabbolnliq")->setText(QStringLiteral("4711"));
        Child<QLineEdit>(f, "edtGXVPcabbolaliq")->setText(QStringLiteral("2024"));
        // The second connection takes the file's write lock, so this connection's save has to
        // wait.
        ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
        // A 20 ms wait makes the refused save return quickly; the normal wait is restored before
        // the retry.
        h.tdb.db().setBusyTimeout(20);
        Click(f, "Grabo");
        other->exec("ROLLBACK");
        h.tdb.db().setBusyTimeout(db::kBusyWaitMs);
        EXPECT_FALSE(f->isUnloaded());
        // With the file free again, the same typed values are saved without another message.
        Click(f, "Grabo");
    });
    // The one message is the refusal; the successful second save adds none.
    EXPECT_EQ(h.dialogs().texts(), (Texts{"Error No. 3260 Otra estación de trabajo tiene reservado el archivo de "
                                          "datos: no se modificó nada. Intente nuevamente."}));
    EXPECT_EQ(StoredDeed(h.tdb.db(), KeyOf(d)).pCabBolFPago, Date(2024, 3, 20));
}

TEST(PaymentDialog, APaymentTheFileDidNotTakeKeepsTheDialogOpen) {
    // With no deed stored, the save finds nothing to update and reports the deed as deleted.
    PaymentsHarness h;  // no deed stored
    RunPaymentDialog([&](shell::FormBase* f) {
        Child<QLineEdit>(f, "edtGXVPcabbolfpago")->setText(QStringLiteral("20/03/2024"));
        Child<QLineEdit>(f, "edtGXVPcabbolnliq")->setText(QStringLiteral("4711"));
        Child<QLineEdit>(f, "edtGXVPcabbolaliq")->setText(QStringLiteral("2024"));
        Click(f, "Grabo");
        EXPECT_FALSE(f->isUnloaded());
        Click(f, "Btn_cancel");
    });
    EXPECT_EQ(h.dialogs().texts(),
              (Texts{"La Escritura ya no existe: fue borrada en otra estación de trabajo.\nNo se grabaron los "
                     "datos del pago."}));
}

// The panel is open on deed 55 of 812.00 when another workstation empties it ("Borrar" on its
// every line), makes it "Sin Efecto" or deletes it, or the deed is one "Nueva Escritura" never
// saved. "Genera Nro Boleta" draws no number and "Imprime Boleta" prints nothing: each says what
// changed, once, and the panel stays open with what it showed.
TEST(SlipPanel, ADeedChangedElsewhereGetsNoSlipAndNoPrintAndThePanelSaysWhy) {
    struct Row {
        const char* change;
        const char* sql;
        statements::Lack lack;
    };
    // Each change is run on a second connection after the panel has opened, so the panel still
    // shows the deed as it was.
    const Row rows[] = {
        {"emptied", "DELETE FROM PERDETA; UPDATE PERCABE SET PCabCantOper = 0, PCabTotalSel = 0",
         statements::Lack::DeedWithoutLines},
        {"made Sin Efecto", "UPDATE PERCABE SET PCabAnula = 'S'", statements::Lack::DeedAnnulled},
        {"deleted", "DELETE FROM PERDETA; DELETE FROM PERCABE", statements::Lack::DeedGone},
        {"never saved", "UPDATE PERCABE SET PCabFecha = NULL, PCabCantOper = 0, PCabTotalSel = 0",
         statements::Lack::DeedNeverSaved},
    };
    struct Button {
        const char* name;
        long slip;  // what the panel was opened with
        const char* question;
        const char* consequence;
    };
    // The draw button is tried on a panel opened with slip 0, the reprint button on one opened
    // with slip 57; each asks its question before it notices the change.
    const Button buttons[] = {{"Btn_refresh4", 0, kDrawQuestion, "No se generó el Nro de Boleta."},
                              {"Btn_refresh3", 57, "Desea ReImprimir Boleta de Pago Anticipado?",
                               "No se imprimió la Boleta."}};
    for (const Button& b : buttons)
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(b.name) + " / " + r.change);
            PaymentsHarness h;
            AddAgent(h.tdb, "A-1", 0, 0, 56);
            db::PercabeRecord d = Deed(55);
            d.pCabBoleta = static_cast<int>(b.slip);
            InsertPerceiving(h.tdb, d);
            // The Yes to the button's question lets the code go on until it reads the changed
            // deed.
            h.dialogs().nextAnswer(true);
            h.reports.nextDestination(ReportDestination::Printer);
            PanelArgs args;
            args.slip = b.slip;
            RunPanel(args, [&](shell::FormBase* f) {
                ASSERT_TRUE(h.tdb.openSecond()->exec(r.sql));
                Click(f, b.name);
                EXPECT_FALSE(f->isUnloaded());
                // The panel keeps the slip number it was opened with.
                EXPECT_EQ(static_cast<WPAGOSADELANTADOS*>(f)->slipNumber(), b.slip);
                Click(f, "Btn_cancel");
            });
            EXPECT_EQ(h.dialogs().texts(),
                      (Texts{b.question, statements::LackText(h.tdb.db(), r.lack, b.consequence)}));
            EXPECT_TRUE(h.reports.finished().empty());
            // The header's slip is untouched, except for the deleted deed, where StoredDeed reads
            // 0 because no header row is left.
            EXPECT_EQ(StoredDeed(h.tdb.db(), KeyOf(d)).pCabBoleta, r.lack == statements::Lack::DeedGone ? 0 : b.slip);
        }
}

}  // namespace
}  // namespace tarvi::test
