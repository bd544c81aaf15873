// Both entry panels driven as a person does (click, choose, type, leave the box), each case
// checked on what the panel shows, the PERDETA line stored and the PERPADRON groups: the
// provincial choice, locked boxes, parcels followed by another code, the grantors count, the
// years of codes 7 and 9 in any order, a line deleted with its own parcels, the save's single
// transaction and a nomenclator another workstation keeps from being read.
#include "LabelCheck.h"
#include "PanelTestSupport.h"
#include "calendar/WorkingDays.h"
#include "deeds/DeedDeletion.h"
#include "nomenclator/ui/WCONSULTANOMENCLADOR.h"
#include "operations/ui/ParcelSteps.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WNUEVAOPERAEXTRA.h"
#include "shell/Boxes.h"
#include "shell/Grid.h"
#include "support/StandingDeed.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWheelEvent>

using namespace tarvi;
using namespace tarvi::test;
using namespace tarvi::operations;

namespace {

const DeedKey kOwnDeed{"S-1234", "B", 1234, 2024, 0, 1};
const DeedKey kExtraDeed{"S-1234", "E", 77, 2024, 0, 1};
const Date kDeedDate(2024, 5, 10);

enum class Panel { Own, Extra };

struct PanelCases : ::testing::Test {
    OperationsHarness h;
    ~PanelCases() override { SetParcelHooks(nullptr); }

    static const DeedKey& DeedOf(Panel p) { return p == Panel::Own ? kOwnDeed : kExtraDeed; }
    // Opens a panel on its deed of 10/05/2024 and runs `interact` on it.
    void open(Panel p, const std::function<void(shell::FormBase*)>& interact) {
        DeedKey d = DeedOf(p);
        Date date = kDeedDate;
        std::string carried;
        const char* name = p == Panel::Own ? WNUEVAOPERA::kName : WNUEVAOPERAEXTRA::kName;
        WhileWaiting(name, interact, [&] {
            test::StandingDeed(h.tdb.db(), d);
            if (p == Panel::Own)
                WNUEVAOPERA::GXObjDsp(d.agent, d.year, d.bis, d.number, d.protocol, d.sequence, date, carried);
            else
                WNUEVAOPERAEXTRA::GXObjDsp(d.agent, d.year, d.bis, d.number, d.protocol, d.sequence, date, carried);
        });
    }
    std::vector<db::PerdetaRecord> lines(Panel p = Panel::Own) { return StoredLines(h.tdb.db(), DeedOf(p)); }
    std::vector<db::PerpadronRecord> groups() { return StoredGroups(h.tdb.db()); }
    static const PerceptionCalculator& Calc(shell::FormBase* f) { return *static_cast<WNUEVAOPERA*>(f)->calculator(); }
    static bool Locked(shell::FormBase* f, const char* box) { return Child<QLineEdit>(f, box)->isReadOnly(); }
};

// The notary of the other-jurisdiction panel, typed first.
void TypeNotary(shell::FormBase* f) {
    TypeKeys(f, "edtGXVPdetobs", "PEREZ");
    TypeKeys(f, "edtGXVPdetexcuil", "20123456786");
}

// A choice made with the mouse on the open list, or with the arrow key on the closed one.
enum class By { Mouse, Keyboard };
void ChooseText(shell::FormBase* f, const char* list, const QString& text, By by) {
    auto* c = Child<QComboBox>(f, list);
    SendFocus(c, QEvent::FocusIn);
    const int index = c->findText(text);
    ASSERT_GE(index, 0);
    if (by == By::Mouse) {
        c->showPopup();
        QAbstractItemView* view = c->view();
        const QModelIndex item = view->model()->index(index, 0);
        view->scrollTo(item);
        // The open list takes no release that comes within a double click of its opening.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QPoint at(view->viewport()->width() / 2, view->visualRect(item).center().y());
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    } else {
        for (int presses = 0; presses < c->count() && c->currentIndex() < index; ++presses)
            QTest::keyClick(c, Qt::Key_Down);
    }
    SendFocus(c, QEvent::FocusOut);
}

// Every way a person has of putting a value into a box: keys, paste, the standard menu's paste,
// the right button's pop-up, the wheel.
void TryToChange(shell::FormBase* f, shell::Frame& frame, const char* box) {
    auto* b = Child<QLineEdit>(f, box);
    QApplication::clipboard()->setText(QStringLiteral("7"));
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, "12");
    QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
    frame.routeCommand("Gx_paste");
    QWheelEvent wheel(QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(b, &wheel);
    QTest::mouseClick(b, Qt::RightButton);
    if (auto* n = qobject_cast<shell::NumberBox*>(b)) {
        EXPECT_EQ(n->calculator(), nullptr) << box;
    }
    SendFocus(b, QEvent::FocusOut);  // leaving runs its rule with the value it shows
}

}  // namespace

// "N" chosen in "Provincial", by mouse or keyboard, on either panel: the list shows it, the due
// date follows the non-provincial rule (45 working days), and the line stores both.
TEST_F(PanelCases, ProvincialNIsKeptAndGivesTheNonProvincialDueDate) {
    const Date instrument(2024, 2, 1);
    Date dueN = EmptyDate, dueS = EmptyDate;
    long late = 0;
    calendar::PCALCULAVENC(h.tdb.ctx(), instrument, kDeedDate, "N", dueN, late);
    calendar::PCALCULAVENC(h.tdb.ctx(), instrument, kDeedDate, "S", dueS, late);
    ASSERT_NE(dueN, dueS);
    for (Panel p : {Panel::Own, Panel::Extra})
        for (By by : {By::Mouse, By::Keyboard}) {
            SCOPED_TRACE(std::string(p == Panel::Own ? "own" : "extra") + (by == By::Mouse ? " mouse" : " keys"));
            h.tdb.exec("DELETE FROM PERDETA");
            open(p, [&](shell::FormBase* f) {
                if (p == Panel::Extra)
                    TypeNotary(f);
                TypeKeys(f, "edtGXVOperanro", p == Panel::Own ? "1" : "2");
                ChooseText(f, "cmbGXVPdetprovin", QStringLiteral("N"), by);
                EXPECT_EQ(Child<QComboBox>(f, "cmbGXVPdetprovin")->currentText(), "N");
                TypeKeys(f, "edtGXVPdetfecinst", "01/02/2024");
                EXPECT_EQ(Calc(f).values().pDetFecVen, dueN);
                Choose(f, "cmbGXVPdetsujeto", 1);
                TypeKeys(f, "edtGXVPdetvalfis", "100000");
                EXPECT_EQ(Child<QComboBox>(f, "cmbGXVPdetprovin")->currentText(), "N");
                SaveAnswering(f, "Grabo");
            });
            const auto stored = lines(p);
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored[0].pDetProvin, "N");
            EXPECT_EQ(stored[0].pDetFecVen, dueN);
        }
}

// The valuation and base the parcels locked, and the base and rate a free operation's fixed
// amount locked, take nothing typed, pasted or picked: the line stores what the panel showed.
TEST_F(PanelCases, LockedBoxesOfThePanelTakeNoValue) {
    SetParcelHooks(std::make_unique<ParcelSteps>());
    open(Panel::Own, [&](shell::FormBase* f) {
        QApplication::setActiveWindow(&h.frame);
        OnTheParcelList("50000", true);
        TypeKeys(f, "edtGXVOperanro", "2");  // real estate at 50 per cent: valuation 100000, base 50000
        ASSERT_TRUE(Locked(f, "edtGXVPdetvalfis"));
        ASSERT_TRUE(Locked(f, "edtGXVPdetbimp"));
        TryToChange(f, h.frame, "edtGXVPdetvalfis");
        TryToChange(f, h.frame, "edtGXVPdetbimp");
        EXPECT_EQ(Text(f, "edtGXVPdetvalfis"), "100000.00");
        EXPECT_EQ(Text(f, "edtGXVPdetbimp"), "50000.00");
        EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "500.00");
        SaveAnswering(f, "Grabo");
    });
    auto stored = lines();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].pDetValFis, M("100000"));
    EXPECT_EQ(stored[0].pDetBImp, M("50000"));
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(groups()[0].pPadTotal, M("100000"));

    open(Panel::Own, [&](shell::FormBase* f) {
        QApplication::setActiveWindow(&h.frame);
        TypeKeys(f, "edtGXVOperanro", "9999");
        TypeKeys(f, "edtGXVOperadescrip2", "PERMUTA");
        TypeKeys(f, "edtGXVOperacalculo", "VALOR");
        Choose(f, "cmbGXVOperatipo2", 1);
        TypeKeys(f, "edtGXVOperaimpfijo2", "100");
        ASSERT_TRUE(Locked(f, "edtGXVPdetalic2"));
        TryToChange(f, h.frame, "edtGXVPdetalic2");
        TryToChange(f, h.frame, "edtGXVPdetbimp");
        EXPECT_EQ(Text(f, "edtGXVPdetalic2"), "0.000");
        EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "100.00");
        SaveAnswering(f, "Grabo");
    });
    stored = lines();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].pDetAlic, Money{});
    EXPECT_EQ(stored[1].pDetBImp, Money{});
    EXPECT_EQ(stored[1].pDetImpSel, M("100"));
}

// Parcels taken for a real-estate code, then another code (1, or the free operation 9999):
// the parcels' total, mark and locks go with the old code, the new code's line is stored with
// what was typed for it, and the old code's groups, never confirmed, go when the panel closes.
TEST_F(PanelCases, AnotherCodeAfterParcelsClearsTheirTotalMarkAndLocks) {
    SetParcelHooks(std::make_unique<ParcelSteps>());
    const struct {
        const char* code;
        std::function<void(shell::FormBase*)> enter;
        Money base, tax;
    } cases[] = {
        {"1", [](shell::FormBase* f) { TypeKeys(f, "edtGXVPdetvalfis", "5000"); }, M("5000"), M("50")},
        {"9999",
         [](shell::FormBase* f) {
             TypeKeys(f, "edtGXVOperadescrip2", "PERMUTA");
             TypeKeys(f, "edtGXVOperacalculo", "VALOR");
             Choose(f, "cmbGXVOperatipo2", 1);
             TypeKeys(f, "edtGXVPdetbimp", "1000");
             TypeKeys(f, "edtGXVPdetalic2", "2");
         },
         M("1000"), M("20")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        h.tdb.exec("DELETE FROM PERDETA");
        open(Panel::Own, [&](shell::FormBase* f) {
            OnTheParcelList("50000", true);
            TypeKeys(f, "edtGXVOperanro", "2");
            ASSERT_TRUE(Calc(f).values().parcelsTaken);
            EXPECT_TRUE(h.panel(3).startsWith("BI:"));
            TypeKeys(f, "edtGXVOperanro", c.code);
            EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(WPARTIDAINMOBILIARIA::kName)), nullptr);
            EXPECT_FALSE(Calc(f).values().parcelsTaken);
            EXPECT_FALSE(Locked(f, "edtGXVPdetvalfis"));
            EXPECT_FALSE(Locked(f, "edtGXVPdetbimp") && !Child<QWidget>(f, "edtGXVPdetbimp")->isHidden());
            EXPECT_EQ(Text(f, "edtGXVPdetbimp"), "0.00");
            EXPECT_EQ(h.panel(3), "");
            Choose(f, "cmbGXVPdetsujeto", 1);
            c.enter(f);
            EXPECT_EQ(Calc(f).values().pDetBImp, c.base);
            EXPECT_EQ(Calc(f).values().pDetImpSel, c.tax);
            SaveAnswering(f, "Grabo");
        });
        const auto stored = lines();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].pDetOperaNro, std::atoi(c.code));
        EXPECT_EQ(stored[0].pDetBImp, c.base);
        EXPECT_EQ(stored[0].pDetImpSel, c.tax);
        EXPECT_TRUE(groups().empty()) << "the old code's group stays with no line";
    }
}

// Code 20 with 3 grantors, then code 30 with a base and an exemption: the count went with code
// 20, so 30's tax is its minimum less the exemption.
// Parcels the entry stored go when it is left without its line: Esc, "Cancelar" and the close box
// ask before they go, whether the code in the box took them or another code came after, and "No"
// keeps the panel with its parcels; with none stored the panel closes unasked.
TEST_F(PanelCases, WaysOutAskBeforeStoredParcelsGo) {
    SetParcelHooks(std::make_unique<ParcelSteps>());
    for (const char* codeAfter : {"", "1"}) {
        SCOPED_TRACE(std::string("code after the parcels: ") + codeAfter);
        open(Panel::Own, [&](shell::FormBase* f) {
            OnTheParcelList("50000", true);
            TypeKeys(f, "edtGXVOperanro", "2");
            ASSERT_TRUE(Calc(f).values().parcelsTaken);
            if (*codeAfter)
                TypeKeys(f, "edtGXVOperanro", codeAfter);
            ASSERT_EQ(groups().size(), 1u);
            const QPointer<shell::FormBase> panel(f);
            const std::function<void()> ways[] = {
                [f] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
                [f] { Click(f, "Btn_cancel"); },
                [f] { f->subWindow()->close(); },
            };
            for (const auto& way : ways) {
                h.dialogs().clear();
                way();  // answered No
                EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{"Esta seguro de Salir sin Grabar?"});
                ASSERT_TRUE(StillOpen(panel));
                EXPECT_EQ(groups().size(), 1u);
            }
            h.dialogs().nextAnswer(true);
            Click(f, "Btn_cancel");
            EXPECT_TRUE(f->isUnloaded());
        });
        EXPECT_TRUE(groups().empty());
        EXPECT_TRUE(lines().empty());
    }

    open(Panel::Own, [&](shell::FormBase* f) {
        TypeKeys(f, "edtGXVOperanro", "1");
        h.dialogs().clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(h.dialogs().texts().empty());
        EXPECT_TRUE(f->isUnloaded());
    });
}

TEST_F(PanelCases, TheGrantorsCountGoesWithItsCode) {
    open(Panel::Own, [&](shell::FormBase* f) {
        TypeKeys(f, "edtGXVOperanro", "20");
        Choose(f, "cmbGXVPdetsujeto", 1);
        TypeKeys(f, "edtGXVXotorga", "3");
        EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "300.00");
        TypeKeys(f, "edtGXVOperanro", "30");
        EXPECT_EQ(Text(f, "edtGXVXotorga"), "0");
        Choose(f, "cmbGXVPdetsujeto", 2);
        TypeKeys(f, "edtGXVPdetbimp", "10000");
        TypeKeys(f, "edtGXVPdetporexe", "10");
        EXPECT_EQ(Text(f, "edtGXVPdetimpsel"), "450.00");
        SaveAnswering(f, "Grabo");
    });
    const auto stored = lines();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].pDetOperaNro, 30);
    EXPECT_EQ(stored[0].pDetImpSel, M("450"));
}

// Codes 7 and 9 tax the years shown whatever the order the boxes are left in.
TEST_F(PanelCases, YearsCodesTaxTheYearsShownInAnyOrder) {
    const struct {
        const char* code;
        const char* years;
        Money base;
    } codes[] = {{"7", "25", M("3000")}, {"9", "4", M("4000")}};  // factor 3; 4 years
    enum class Order { ValuationYears, YearsValuation, ValuationYearsSujeto, ValuationYearsPerCent };
    for (const auto& c : codes)
        for (Order order : {Order::ValuationYears, Order::YearsValuation, Order::ValuationYearsSujeto,
                            Order::ValuationYearsPerCent}) {
            SCOPED_TRACE(std::string(c.code) + " order " + std::to_string(static_cast<int>(order)));
            h.tdb.exec("DELETE FROM PERDETA");
            open(Panel::Own, [&](shell::FormBase* f) {
                TypeKeys(f, "edtGXVOperanro", c.code);
                Choose(f, "cmbGXVPdetsujeto", order == Order::ValuationYearsPerCent ? 2 : 1);
                if (order == Order::YearsValuation)
                    TypeKeys(f, "edtGXVPdetcantano", c.years);
                TypeKeys(f, "edtGXVPdetvalfis", "1000");
                if (order != Order::YearsValuation)
                    TypeKeys(f, "edtGXVPdetcantano", c.years);
                if (order == Order::ValuationYearsSujeto)
                    Choose(f, "cmbGXVPdetsujeto", 1);
                const bool exempt = order == Order::ValuationYearsPerCent;
                if (exempt)
                    TypeKeys(f, "edtGXVPdetporexe", "50");
                EXPECT_EQ(Calc(f).values().pDetBImp, c.base);
                const Money tax = exempt ? c.base.times(M("0.005")) : c.base.times(M("0.01"));
                EXPECT_EQ(Calc(f).values().pDetImpSel, tax);
                SaveAnswering(f, "Grabo");
            });
            const auto stored = lines();
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored[0].pDetBImp, c.base);
            EXPECT_EQ(stored[0].pDetCantAno, std::atoi(c.years));
        }
}

// Two lines of one real-estate code, each with the parcels it took: deleting the first takes
// its own group and parcel, and the second keeps its own.
TEST_F(PanelCases, DeletingOneOfTwoLinesOfACodeTakesItsOwnParcels) {
    SetParcelHooks(std::make_unique<ParcelSteps>());
    for (const char* valFis : {"50000", "20000"})
        open(Panel::Own, [&](shell::FormBase* f) {
            OnTheParcelList(valFis, true);
            TypeKeys(f, "edtGXVOperanro", "2");
            Choose(f, "cmbGXVPdetsujeto", 1);
            SaveAnswering(f, "Grabo");
        });
    ASSERT_EQ(lines().size(), 2u);
    auto g = groups();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].pPadDetNro, 1);
    EXPECT_EQ(g[1].pPadDetNro, 2);
    EXPECT_EQ(g[1].pPadTotal, M("40000"));

    ASSERT_EQ(deeds::PELIMINADETALLE(h.tdb.ctx(), kOwnDeed, 1).outcome, db::RecordOutcome::Done);
    ASSERT_EQ(lines().size(), 1u);
    g = groups();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].pPadDetNro, 2);
    EXPECT_EQ(g[0].pPadTotal, M("40000"));
    db::Recordset parcels(h.tdb.db(), "PERPADRON1", "IPERPADRON11");
    int left = 0;
    for (bool more = parcels.moveFirst(); more; more = parcels.moveNext())
        left += parcels.integer("PPadNro") == g[0].pPadNro ? 1 : -100;
    EXPECT_EQ(left, 1);
}

// "Grabar" stores the line and confirms its groups in one transaction: a write cut between the
// two, or a commit another workstation keeps from ending, leaves neither; the next try stores both.
TEST_F(PanelCases, TheLineAndItsGroupsAreStoredTogetherOrNotAtAll) {
    SetParcelHooks(std::make_unique<ParcelSteps>());
    enum class Fault { WriteCut, ReaderHoldsTheFile };
    for (Fault fault : {Fault::WriteCut, Fault::ReaderHoldsTheFile}) {
        SCOPED_TRACE(fault == Fault::WriteCut ? "write cut" : "reader");
        h.tdb.exec("DELETE FROM PERDETA");
        h.tdb.exec("DELETE FROM PERPADRON");
        h.tdb.exec("DELETE FROM PERPADRON1");
        open(Panel::Own, [&](shell::FormBase* f) {
            OnTheParcelList("50000", true);
            TypeKeys(f, "edtGXVOperanro", "2");
            Choose(f, "cmbGXVPdetsujeto", 1);
            std::unique_ptr<db::Database> other;
            std::unique_ptr<db::Recordset> pending;
            if (fault == Fault::WriteCut) {
                h.tdb.exec("CREATE TRIGGER cut BEFORE UPDATE OF PPADCONFIR ON PERPADRON "
                           "BEGIN SELECT RAISE(ABORT, 'corte'); END");
            } else {
                other = h.tdb.openSecond();
                pending = std::make_unique<db::Recordset>(*other, "OPERA", "IOPERA");
                ASSERT_TRUE(pending->moveFirst());  // a read left pending holds the file
                h.tdb.db().setBusyTimeout(100);
            }
            h.dialogs().clear();
            SaveAnswering(f, "Grabo");
            EXPECT_EQ(h.dialogs().texts().size(), 1u);
            ASSERT_TRUE(f->isOpen());
            EXPECT_TRUE(lines().empty());
            ASSERT_EQ(groups().size(), 1u);
            EXPECT_EQ(groups()[0].pPadConfir, "");

            if (fault == Fault::WriteCut)
                h.tdb.exec("DROP TRIGGER cut");
            pending.reset();
            other.reset();
            SaveAnswering(f, "Grabo");
        });
        ASSERT_EQ(lines().size(), 1u);
        ASSERT_EQ(groups().size(), 1u);
        EXPECT_EQ(groups()[0].pPadConfir, "S");
        EXPECT_EQ(groups()[0].pPadDetNro, lines()[0].pDetNro);
    }
}

// A nomenclator another workstation keeps from being read: the panel says the file is busy and
// nothing else, and the code stays unchecked until it can be read.
TEST_F(PanelCases, ALookupUnderAnotherWorkstationsLockIsNoMissingCode) {
    for (Panel p : {Panel::Own, Panel::Extra}) {
        SCOPED_TRACE(p == Panel::Own ? "own" : "extra");
        open(p, [&](shell::FormBase* f) {
            if (p == Panel::Extra)
                TypeNotary(f);
            h.tdb.db().setBusyTimeout(50);
            auto other = h.tdb.openSecond();
            ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
            h.dialogs().clear();
            TypeKeys(f, "edtGXVOperanro", p == Panel::Own ? "1" : "2");
            QApplication::processEvents();
            ASSERT_EQ(h.dialogs().texts().size(), 1u);
            EXPECT_NE(h.dialogs().texts()[0].find("reservado por otra estación"), std::string::npos);
            ASSERT_TRUE(f->isOpen());
            EXPECT_EQ(Calc(f).values().operaDescrip, "");
            ASSERT_TRUE(other->exec("ROLLBACK"));
            h.dialogs().clear();
            TypeKeys(f, "edtGXVOperanro", p == Panel::Own ? "1" : "2");
            EXPECT_TRUE(h.dialogs().texts().empty());
            EXPECT_EQ(Calc(f).values().operaDescrip, p == Panel::Own ? "OPERACION 1" : "OPERACION 2");
            Click(f, "Btn_cancel");
        });
    }
}

// The other-jurisdiction panel starts on the notary; from an untouched code box the notary's
// boxes are reached without a complaint, and with the notary given, the picker chooses a code.
TEST_F(PanelCases, TheOtherJurisdictionPanelStartsOnTheNotaryAndItsPickerWorks) {
    open(Panel::Extra, [&](shell::FormBase* f) {
        QApplication::setActiveWindow(&h.frame);
        auto* name = Child<QLineEdit>(f, "edtGXVPdetobs");
        auto* code = Child<QLineEdit>(f, "edtGXVOperanro");
        EXPECT_EQ(f->focusWidget(), name);
        h.dialogs().clear();
        code->setFocus();
        name->setFocus();  // a click back into the notary band
        EXPECT_TRUE(h.dialogs().texts().empty());
        TypeNotary(f);
        code->setFocus();
        QTimer::singleShot(0, [] {
            shell::FormBase* picker = shell::FormBase::loaded(QString::fromLatin1(nomenclator::WCONSULTANOMENCLADOR::kName));
            ASSERT_NE(picker, nullptr);
            auto* filter = Child<QLineEdit>(picker, "edtGXVOperanro");
            filter->setText(QStringLiteral("2"));
            SendFocus(filter, QEvent::FocusOut);
            QTest::keyClick(filter, Qt::Key_Return);
            Click(picker, "Btn_seleccionar");
        });
        auto* pickerButton = Child<QPushButton>(f, "Btn_bactividad");
        pickerButton->setFocus();  // the click takes the focus from the code box first
        pickerButton->click();
        EXPECT_TRUE(h.dialogs().texts().empty());
        ASSERT_TRUE(f->isOpen());
        EXPECT_EQ(code->text(), "2");
        EXPECT_TRUE(code->hasFocus());
        Child<QWidget>(f, "cmbGXVPdetprovin")->setFocus();  // the code box left: its check
        EXPECT_TRUE(h.dialogs().texts().empty());
        EXPECT_EQ(Calc(f).values().operaDescrip, "OPERACION 2");
        Click(f, "Btn_cancel");
    });
}
