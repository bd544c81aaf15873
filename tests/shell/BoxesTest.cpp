// The boxes: Enter moves on, numeric keys, upper case, "Fecha inválida", the pop-ups.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"
#include "shell/FormParts.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <QTest>
#include <QVBoxLayout>

namespace tarvi::test {
namespace {

class BoxForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WBOXES";
    BoxForm() : FormBase(kName, "NuevaOpera") {
        auto* l = new QVBoxLayout(this);
        date = new shell::DateBox("edtFecha", this);
        number = new shell::NumberBox("edtImporte", 8, 2, "#####0.00", this);
        upper = new shell::UpperBox("edtNombre", this);
        l->addWidget(date);
        l->addWidget(number);
        l->addWidget(upper);
    }
    shell::DateBox* date;
    shell::NumberBox* number;
    shell::UpperBox* upper;
};

using Boxes = ShellTest;

QWindow* frameOf(QWidget* w) { return w->window()->windowHandle(); }

TEST_F(Boxes, InvalidDateSaysSoAndKeepsTheFocus) {
    auto* f = shell::OpenForm<BoxForm>();
    QApplication::setActiveWindow(&frame);
    f->date->setFocus();
    f->date->setText("31/02/2024");
    f->number->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(tdb.dialogs().shown().size(), 1u);
    EXPECT_EQ(tdb.dialogs().shown()[0].text, "Fecha inválida");
    EXPECT_EQ(tdb.dialogs().shown()[0].caption, "NuevaOpera");
    EXPECT_EQ(tdb.dialogs().shown()[0].icon, BoxIcon::None);
    EXPECT_TRUE(f->date->hasFocus());
    EXPECT_EQ(f->date->value(), EmptyDate);

    tdb.dialogs().clear();
    f->date->setText("5/3/24");
    f->number->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(tdb.dialogs().shown().empty());
    EXPECT_EQ(f->date->text(), "05/03/2024");
    EXPECT_EQ(f->date->value(), Date(2024, 3, 5));
}

TEST_F(Boxes, EnterMovesToTheNextBox) {
    auto* f = shell::OpenForm<BoxForm>();
    QApplication::setActiveWindow(&frame);
    f->number->setFocus();
    QTest::keyClick(f->number, Qt::Key_Return);
    EXPECT_TRUE(f->upper->hasFocus());
}

TEST_F(Boxes, NumberBoxTakesOnlyNumberKeysAndUpperBoxUpperCases) {
    auto* f = shell::OpenForm<BoxForm>();
    QApplication::setActiveWindow(&frame);
    f->number->setFocus();
    f->number->clear();
    QTest::keyClicks(f->number, "12a3.5x");
    EXPECT_EQ(f->number->text(), "123.5");
    EXPECT_EQ(f->number->value(), Money::fromRaw(1235000));
    f->upper->setFocus();
    QTest::keyClicks(f->upper, "calle b");
    EXPECT_EQ(f->upper->text(), "CALLE B");
}

TEST_F(Boxes, RightButtonOpensCalendarAndCalculator) {
    auto* f = shell::OpenForm<BoxForm>();
    f->date->setValue(Date(2024, 3, 5));
    f->date->openCalendar();
    ASSERT_NE(f->date->calendar(), nullptr);
    // The pop-up must take clicks and keys: nothing on the way to it is disabled.
    EXPECT_TRUE(f->date->calendar()->isEnabled());
    EXPECT_EQ(f->date->calendar()->selectedDate(), QDate(2024, 3, 5));
    emit f->date->calendar()->clicked(QDate(2024, 4, 9));
    QApplication::processEvents();
    EXPECT_EQ(f->date->value(), Date(2024, 4, 9));
    EXPECT_TRUE(f->date->isEnabled());

    f->number->setText("10");
    f->number->openCalculator();
    auto* line = f->number->calculator()->findChild<QLineEdit*>("calculatorLine");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isEnabled());
    EXPECT_EQ(line->text(), "010");
    line->setText("010*3+0,5");
    emit line->returnPressed();
    QApplication::processEvents();
    EXPECT_EQ(f->number->value(), Money::fromRaw(305000));
    EXPECT_TRUE(f->number->isEnabled());
}

// The right button of a box with a pop-up opens only the pop-up, and the calendar speaks Spanish.
TEST_F(Boxes, PopUpBoxesShowNoOtherMenuAndTheCalendarIsSpanish) {
    auto* f = shell::OpenForm<BoxForm>();
    EXPECT_EQ(f->date->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(f->number->contextMenuPolicy(), Qt::NoContextMenu);
    f->date->openCalendar();
    ASSERT_NE(f->date->calendar(), nullptr);
    const QLocale shown = f->date->calendar()->locale();
    EXPECT_EQ(shown.language(), QLocale::Spanish);
    EXPECT_EQ(shown.monthName(1), QStringLiteral("enero"));
}

// A locked box takes no value by any way a person has: keys, paste (keys or the standard
// menu), its right-button pop-up, the wheel.
TEST_F(Boxes, LockedBoxesTakeNoValueByAnyWay) {
    auto* f = shell::OpenForm<BoxForm>();
    QApplication::setActiveWindow(&frame);
    f->date->setValue(Date(2024, 3, 5));
    f->number->setText("10.00");
    f->upper->setText("FIJO");
    QApplication::clipboard()->setText(QStringLiteral("777"));
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{f->date, f->number, f->upper}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString before = box->text();
        box->setReadOnly(true);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "12");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        frame.routeCommand("Gx_paste");
        frame.routeCommand("Gx_cut");
        frame.routeCommand("Gx_delete");
        QTest::mouseClick(box, Qt::MiddleButton);
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        QTest::mouseClick(box, Qt::RightButton);
        QApplication::processEvents();
        EXPECT_EQ(f->date->calendar(), nullptr);
        EXPECT_EQ(f->number->calculator(), nullptr);
        EXPECT_EQ(box->text(), before);
    }
    // Unlocked, the same box takes the pop-up's value again.
    f->number->setReadOnly(false);
    QTest::mouseClick(f->number, Qt::RightButton);
    ASSERT_NE(f->number->calculator(), nullptr);
}

// An amount box with a rule run when it is left, as the operation panel's are.
class AmountForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WIMPORTES";
    AmountForm() : FormBase(kName, "NuevaOpera") {
        auto* l = new QVBoxLayout(this);
        amount = new shell::NumberBox("edtImporte", 12, 2, "#########0.00", this);
        amount->setMaxLength(12);  // and three thousands separators
        years = new shell::NumberBox("edtAnos", 2, 0, "#0", this);
        next = new shell::TextBox("edtSiguiente", this);
        rate = new shell::NumberBox("edtAlicuota", 5, 3, "0.000", this);
        l->addWidget(amount);
        l->addWidget(years);
        l->addWidget(next);
        l->addWidget(rate);
        amount->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == amount && shell::IsUserLeave(event))
            leaves.push_back(amount->value());
        return FormBase::eventFilter(watched, event);
    }
    std::vector<Money> leaves;
    shell::NumberBox* amount;
    shell::NumberBox* years;
    shell::TextBox* next;
    shell::NumberBox* rate;
};

TEST_F(Boxes, AnAmountReadsAsAClerkWritesItAndOneThatIsNoNumberIsRefusedWhenLeft) {
    auto* f = shell::OpenForm<AmountForm>();
    ASSERT_EQ(QApplication::focusWidget(), f->amount);
    QTest::keyClicks(f->amount, "1.234.567,89");
    QTest::keyClick(f->amount, Qt::Key_Tab);
    ASSERT_EQ(f->leaves.size(), 1u);
    EXPECT_EQ(f->leaves[0], Money::fromRaw(12345678900));
    EXPECT_EQ(QApplication::focusWidget(), f->years);

    // Tab, Enter, and the focus taken elsewhere: each refused with the focus kept, no rule
    // run and the value as it was.
    const std::function<void()> leaves[] = {
        [f] { QTest::keyClick(f->amount, Qt::Key_Tab); },
        [f] { QTest::keyClick(frameOf(f), Qt::Key_Return); },
        [f] { f->next->setFocus(Qt::MouseFocusReason); },
    };
    for (const auto& leave : leaves) {
        f->amount->setFocus();
        QApplication::processEvents();
        f->amount->selectAll();
        QTest::keyClicks(f->amount, "1.2.3");
        tdb.dialogs().clear();
        leave();
        QApplication::processEvents();
        ASSERT_EQ(tdb.dialogs().shown().size(), 1u);
        EXPECT_EQ(tdb.dialogs().shown()[0].text, "Importe inválido");
        EXPECT_EQ(tdb.dialogs().shown()[0].caption, "NuevaOpera");
        EXPECT_EQ(tdb.dialogs().shown()[0].icon, BoxIcon::None);
        EXPECT_EQ(QApplication::focusWidget(), f->amount);
        EXPECT_EQ(f->leaves.size(), 1u) << "no rule ran on the text refused";
        EXPECT_EQ(f->amount->value(), Money::fromRaw(12345678900)) << "never a silent 0";
    }

    // Whole-number boxes keep reading a text that is no number as 0, as the filters do.
    tdb.dialogs().clear();
    f->years->setFocus();
    QTest::keyClicks(f->years, "1-2");
    QTest::keyClick(f->years, Qt::Key_Tab);
    EXPECT_TRUE(tdb.dialogs().shown().empty());
}

// Thousands written with one separator ("150.000") are no amount of two decimals: typed, pasted
// or through the calculator, the box says so, keeps the focus and its value, and runs no rule.
// A rate box of three decimals takes the same text as its decimals.
TEST_F(Boxes, AnAmountWithMoreDecimalsThanItsBoxHoldsIsRefusedNeverCut) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    ASSERT_EQ(QApplication::focusWidget(), f->amount);
    QTest::keyClicks(f->amount, "150000");
    QTest::keyClick(f->amount, Qt::Key_Tab);
    ASSERT_EQ(f->leaves, std::vector<Money>{Money::fromUnits(150000)});
    const std::string refusal =
        "Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00.";

    const std::function<void()> entries[] = {
        [f] { QTest::keyClicks(f->amount, "150.000"); },
        [f] { QTest::keyClicks(f->amount, "0,005"); },
        [f] {
            QApplication::clipboard()->setText(QStringLiteral("250,000"));
            QTest::keyClick(f->amount, Qt::Key_V, Qt::ControlModifier);
        },
    };
    for (const auto& enter : entries) {
        f->amount->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        f->amount->selectAll();
        enter();
        const QString typed = f->amount->text();
        tdb.dialogs().clear();
        QTest::keyClick(f->amount, Qt::Key_Tab);
        QApplication::processEvents();
        SCOPED_TRACE(typed.toStdString());
        ASSERT_EQ(tdb.dialogs().shown().size(), 1u);
        EXPECT_EQ(tdb.dialogs().shown()[0].text, refusal);
        EXPECT_EQ(tdb.dialogs().shown()[0].caption, "NuevaOpera");
        EXPECT_EQ(QApplication::focusWidget(), f->amount);
        EXPECT_EQ(f->amount->text(), typed) << "the text stays for the person to mend";
        EXPECT_EQ(f->amount->value(), Money::fromUnits(150000));
        EXPECT_EQ(f->leaves.size(), 1u) << "no rule ran on the text refused";
    }

    // A paste too long for the box is not taken, never cut to what fits.
    f->amount->selectAll();
    QTest::keyClicks(f->amount, "1");
    QApplication::clipboard()->setText(QStringLiteral("123.456.789,125"));
    QTest::keyClick(f->amount, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->amount->text(), "1");
    f->amount->selectAll();
    QTest::keyClick(f->amount, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->amount->text(), "123.456.789,125") << "whole, to be refused when left";

    // The calculator reads its numbers as the box does.
    f->amount->selectAll();
    QTest::keyClicks(f->amount, "150.000,00");
    f->amount->openCalculator();
    auto* line = f->amount->calculator()->findChild<QLineEdit*>("calculatorLine");
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("150.000*2"));
    emit line->returnPressed();
    QApplication::processEvents();
    EXPECT_EQ(f->amount->value(), Money::fromUnits(150000)) << "never 300.00";

    tdb.dialogs().clear();
    f->rate->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f->rate, "1.234");
    f->next->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(tdb.dialogs().shown().empty());
    EXPECT_EQ(f->rate->value(), Money::fromRaw(12340));
}

// A whole-number box (years, codes, counts) takes no fraction: "12.5" is not 12 nor "1,0" 1.
// The box says so, keeps the focus, its text and its value; whole numbers pass.
TEST_F(Boxes, AWholeNumberBoxRefusesAFractionNeverCutsIt) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    f->years->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(f->years, "15");
    QTest::keyClick(f->years, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->next);
    ASSERT_EQ(f->years->intValue(), 15);
    const std::string refusal = "Importe inválido: admite sólo números enteros. Para miles escriba 150000.";

    for (const char* typed : {"12.5", "1,0", "9."}) {
        SCOPED_TRACE(typed);
        f->years->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        f->years->selectAll();
        QTest::keyClicks(f->years, typed);
        tdb.dialogs().clear();
        QTest::keyClick(f->years, Qt::Key_Tab);
        QApplication::processEvents();
        if (std::string(typed) == "9.") {  // no fraction written: a whole number
            EXPECT_TRUE(tdb.dialogs().shown().empty());
            EXPECT_EQ(f->years->intValue(), 9);
            continue;
        }
        ASSERT_EQ(tdb.dialogs().shown().size(), 1u);
        EXPECT_EQ(tdb.dialogs().shown()[0].text, refusal);
        EXPECT_EQ(tdb.dialogs().shown()[0].caption, "NuevaOpera");
        EXPECT_EQ(QApplication::focusWidget(), f->years);
        EXPECT_EQ(f->years->text(), QString::fromLatin1(typed));
        EXPECT_EQ(f->years->intValue(), 15) << "the value held before, never the cut 12 or 1";
    }
}

TEST(Expression, Evaluates) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {{"1+2*3", true, 7},       {"(1+2)*3", true, 9},        {"10/4", true, 2.5},
                          {"-3+1", true, -2},       {"2,5*2", true, 5},          {"1/0", false, 0},
                          {"1+", false, 0},         {"abc", false, 0},           {"(1", false, 0},
                          {"1.234,5*2", true, 2469}, {"1,234.5+0,5", true, 1235}, {"150.000*2", false, 0},
                          {"0,005+1", false, 0},    {"1.2.3", false, 0}};
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(shell::EvaluateExpression(c.text, 2, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace tarvi::test
