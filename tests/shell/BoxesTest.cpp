// The boxes: Enter moves on, numeric keys, upper case, "Fecha inválida", the pop-ups.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"
#include "shell/FormParts.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QMimeData>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <optional>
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

// A right-button press and release on `box` through its window, as a hand makes them.
void RightClick(QWidget* box) {
    const QPoint at = box->mapTo(box->window(), box->rect().center());
    QTest::mousePress(frameOf(box), Qt::RightButton, {}, at);
    QApplication::processEvents();
    QTest::mouseRelease(frameOf(box), Qt::RightButton, {}, at);
    QApplication::processEvents();
}

// The calculator's line of `box`, opened by its right button; nullptr when none opened.
QLineEdit* OpenCalculator(shell::NumberBox* box) {
    RightClick(box);
    return box->calculator() ? box->calculator()->findChild<QLineEdit*>("calculatorLine") : nullptr;
}

// Closes the calculator by Esc on its line, as a person does when giving up on it.
void EscapeCalculator(QLineEdit* line) {
    QTest::keyClick(line, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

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
    EXPECT_EQ(line->text(), "10");
    line->setText("10*3+0,5");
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
        count = new shell::NumberBox("edtCantOtorgantes", 2, 0, "#0", this);
        count->setMaxLength(2);
        valuation = new shell::NumberBox("edtValFis", 11, 2, "########0.00", this);
        valuation->setMaxLength(12);  // and two thousands separators
        l->addWidget(amount);
        l->addWidget(years);
        l->addWidget(next);
        l->addWidget(rate);
        l->addWidget(count);
        l->addWidget(valuation);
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
    shell::NumberBox* count;
    shell::NumberBox* valuation;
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
    QLineEdit* line = OpenCalculator(f->amount);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "150.000*2");
    tdb.dialogs().clear();
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{refusal});
    EXPECT_EQ(f->amount->value(), Money::fromUnits(150000)) << "never 300.00";
    EscapeCalculator(line);
    EXPECT_EQ(f->amount->calculator(), nullptr);

    tdb.dialogs().clear();
    f->rate->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f->rate, "1.234");
    f->next->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(tdb.dialogs().shown().empty());
    EXPECT_EQ(f->rate->value(), Money::fromRaw(12340));
}

// A whole-number box (years, codes, counts) takes no fraction: "12.5" is not 12 nor "1,0" 1, and
// "3,5" typed in a box of two characters, cut to "3," by its length, is not 3. The box says so,
// keeps the focus, its text and its value; whole numbers pass.
TEST_F(Boxes, AWholeNumberBoxRefusesAFractionNeverCutsIt) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    for (shell::NumberBox* box : {f->years, f->count}) {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, "15");
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), box);
        ASSERT_EQ(box->intValue(), 15);
    }
    const std::string refusal = "Número inválido: admite sólo números enteros.";

    const struct {
        shell::NumberBox* box;
        const char* typed;
        const char* shown;  // what the box holds once typed
    } cases[] = {
        {f->years, "12.5", "12.5"}, {f->years, "1,0", "1,0"}, {f->years, "9.", "9."},
        {f->count, "3,5", "3,"},    {f->count, "3.5", "3."},  {f->count, ",5", ",5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.box->objectName().toStdString());
        c.box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        c.box->selectAll();
        QTest::keyClicks(c.box, c.typed);
        ASSERT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        tdb.dialogs().clear();
        QTest::keyClick(c.box, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(tdb.dialogs().shown().size(), 1u);
        EXPECT_EQ(tdb.dialogs().shown()[0].text, refusal);
        EXPECT_EQ(tdb.dialogs().shown()[0].caption, "NuevaOpera");
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(c.box->intValue(), 15) << "the value held before, never the cut 12, 9, 3 or 1";
        c.box->selectAll();
        QTest::keyClicks(c.box, "15");
        QTest::keyClick(c.box, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), c.box);
    }
    // Thousands written with the separator more than once are a whole number.
    f->years->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    f->years->selectAll();
    QTest::keyClicks(f->years, "1.234.567");
    tdb.dialogs().clear();
    QTest::keyClick(f->years, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Número inválido: admite hasta 2 cifras."});
}

// The calculator starts from the box's own text ("150.000,00", as the refusal's hint asks for
// thousands): Enter on the line as it opens puts that amount back, an operation typed after it
// is computed exactly and rounded once to the box's decimals. A line it cannot read, a figure
// beyond the box's digits, or a line longer or deeper than a person writes, is said and the
// calculator stays open; given up, the box keeps its text, a refused one included, until the
// person changes it.
TEST_F(Boxes, TheCalculatorComputesFromTheBoxsOwnTextAndSaysWhatItCannotCompute) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    ASSERT_EQ(QApplication::focusWidget(), f->amount);
    QTest::keyClicks(f->amount, "150.000,00");

    QLineEdit* line = OpenCalculator(f->amount);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "150.000,00");
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(tdb.dialogs().shown().empty());
    EXPECT_EQ(f->amount->value(), Money::fromUnits(150000));
    EXPECT_EQ(f->amount->text(), "150000.00");

    const struct {
        const char* typed;  // after the line's own text "150000.00"
        std::int64_t raw;
    } computed[] = {
        {"*2", 3000000000},
        {"/3", 500000000},           // 50000.00
        {"/7", 214285700},           // 21428.5714... rounded once: 21428.57
        {"/3*3", 1500000000},        // exact: never 149999.99
        {"+0,1+0,2-0,3", 1500000000},
        {"/400000", 3800},           // 0.375 rounded half up: 0.38
        // Exact through figures beyond any 128-bit integer.
        {"*99999999*99999999*99999999*99999999*99999999/99999999/99999999/99999999/99999999/99999999",
         1500000000},
    };
    for (const auto& c : computed) {
        SCOPED_TRACE(c.typed);
        f->amount->setValue(Money::fromUnits(150000));
        line = OpenCalculator(f->amount);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->text(), "150000.00");
        QTest::keyClicks(line, c.typed);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(tdb.dialogs().shown().empty());
        EXPECT_EQ(f->amount->value(), Money::fromRaw(c.raw));
    }

    // Said, with the calculator open and its line as typed or pasted.
    const struct {
        std::string line;
        const char* said;
        bool pasted = false;
    } refused[] = {
        {"150000*", "Importe inválido"},
        {"1/0", "Importe inválido"},
        {"150.000*2", "Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00."},
        {"12345678901", "Importe inválido: admite hasta 10 cifras enteras."},
        {"9999999999+1", "Importe inválido: admite hasta 10 cifras enteras."},
        {"123456789012345678901234567890", "Importe inválido: admite hasta 10 cifras enteras."},
        {"2147483648*2147483648*2147483648*2147483648+1", "Importe inválido: admite hasta 10 cifras enteras."},
        {std::string(200, '1') + "1", "Cuenta inválida: admite hasta 200 caracteres."},
        {std::string(51, '(') + "1" + std::string(51, ')'), "Cuenta inválida: admite hasta 50 paréntesis anidados."},
        {std::string(14000, '('), "Cuenta inválida: admite hasta 200 caracteres.", true},
    };
    f->amount->setValue(Money::fromUnits(7));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line.substr(0, 120));
        line = OpenCalculator(f->amount);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromStdString(c.line));
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(line, QString::fromStdString(c.line));
        }
        tdb.dialogs().clear();
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{c.said});
        ASSERT_NE(f->amount->calculator(), nullptr) << "kept open to mend the line";
        EXPECT_TRUE(f->amount->calculator()->isVisible());
        EXPECT_EQ(line->text(), QString::fromStdString(c.line));
        EscapeCalculator(line);
        EXPECT_EQ(f->amount->calculator(), nullptr);
        EXPECT_EQ(f->amount->text(), "7.00");
        EXPECT_EQ(f->amount->value(), Money::fromUnits(7));
    }

    // A text the box refuses opens the calculator as it stands, and stays in the box when the
    // calculator is given up, to be refused when the box is left.
    f->amount->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    f->amount->selectAll();
    QTest::keyClicks(f->amount, "185.000");
    const std::size_t leavesBefore = f->leaves.size();
    line = OpenCalculator(f->amount);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "185.000");
    EXPECT_EQ(f->leaves.size(), leavesBefore) << "opening the calculator is no leave of the box: no rule runs";
    tdb.dialogs().clear();
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(tdb.dialogs().texts(),
              std::vector<std::string>{
                  "Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00."});
    ASSERT_NE(f->amount->calculator(), nullptr);
    EscapeCalculator(line);
    EXPECT_EQ(f->leaves.size(), leavesBefore);
    EXPECT_EQ(f->amount->text(), "185.000");
    EXPECT_EQ(QApplication::focusWidget(), f->amount);
    tdb.dialogs().clear();
    QTest::keyClick(f->amount, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(tdb.dialogs().texts(),
              std::vector<std::string>{
                  "Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00."});
    EXPECT_EQ(QApplication::focusWidget(), f->amount);

    // Mended on the calculator's line, the result replaces it.
    line = OpenCalculator(f->amount);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, ",00");
    tdb.dialogs().clear();
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(tdb.dialogs().shown().empty());
    EXPECT_EQ(f->amount->calculator(), nullptr);
    EXPECT_EQ(f->amount->value(), Money::fromUnits(185000));
}

// More whole digits than the box holds are refused as extra decimals are, never taken as the
// box's largest value: typed, pasted or through the calculator; the focus and the text stay.
TEST_F(Boxes, AValueBeyondTheBoxsWholeDigitsIsRefusedNeverClamped) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    f->valuation->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(f->valuation, "123.456.789,99");
    QTest::keyClick(f->valuation, Qt::Key_Tab);
    ASSERT_EQ(f->valuation->value(), Money::fromRaw(1234567899900));
    const std::string refusal = "Importe inválido: admite hasta 9 cifras enteras.";

    const std::function<void()> entries[] = {
        [f] { QTest::keyClicks(f->valuation, "1234567890"); },
        [f] { QTest::keyClicks(f->valuation, "1.234.567.890"); },
        [f] {
            QApplication::clipboard()->setText(QStringLiteral("1234567890,5"));
            QTest::keyClick(f->valuation, Qt::Key_V, Qt::ControlModifier);
        },
    };
    for (const auto& enter : entries) {
        f->valuation->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        f->valuation->selectAll();
        enter();
        const QString typed = f->valuation->text();
        SCOPED_TRACE(typed.toStdString());
        tdb.dialogs().clear();
        QTest::keyClick(f->valuation, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{refusal});
        EXPECT_EQ(QApplication::focusWidget(), f->valuation);
        EXPECT_EQ(f->valuation->text(), typed);
        EXPECT_EQ(f->valuation->value(), Money::fromRaw(1234567899900)) << "never 999999999.99";
    }

    f->valuation->selectAll();
    QTest::keyClicks(f->valuation, "999999999");
    QLineEdit* line = OpenCalculator(f->valuation);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "*10");
    tdb.dialogs().clear();
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{refusal});
    ASSERT_NE(f->valuation->calculator(), nullptr);
    EscapeCalculator(line);
    EXPECT_EQ(f->valuation->text(), "999999999");
}

// A text dropped on a number box goes in as a paste does, where it is dropped: whole, to be
// judged when the box is left, or not at all when it does not fit the box; never cut.
TEST_F(Boxes, ATextDroppedOnANumberBoxIsTakenWholeOrNotAtAll) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    f->valuation->setValue(Money::fromUnits(5));
    auto drop = [f](const QString& text, std::optional<QPoint> where = std::nullopt) {
        QMimeData mime;
        mime.setText(text);
        const QPoint at = where.value_or(f->valuation->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->valuation, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->valuation, &move);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->valuation, &dropped);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return dropped.isAccepted();
    };

    ASSERT_NE(QApplication::focusWidget(), f->valuation);
    EXPECT_FALSE(drop(QStringLiteral("1.234.567.890,125"))) << "longer than the box: not taken";
    EXPECT_EQ(f->valuation->text(), "5.00");

    // Dropped on a box not being edited, the text replaces the box's, as a paste on entering it.
    f->amount->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(drop(QStringLiteral("1.234,50")));
    EXPECT_EQ(f->valuation->text(), "1.234,50");
    EXPECT_EQ(QApplication::focusWidget(), f->valuation);
    QTest::keyClick(f->valuation, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(tdb.dialogs().shown().empty());
    EXPECT_EQ(f->valuation->value(), Money::fromRaw(12345000));

    // In the box being edited it goes where it is dropped.
    f->valuation->setFocus();
    f->valuation->setText(QStringLiteral("1"));
    EXPECT_TRUE(drop(QStringLiteral("234567890"), QPoint(f->valuation->width() - 4, f->valuation->height() / 2)));
    EXPECT_EQ(f->valuation->text(), "1234567890") << "whole, to be refused when left";
    QTest::keyClick(f->valuation, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Importe inválido: admite hasta 9 cifras enteras."});
    EXPECT_EQ(QApplication::focusWidget(), f->valuation);

    f->valuation->selectAll();
    QTest::keyClicks(f->valuation, "5");
    QTest::keyClick(f->valuation, Qt::Key_Tab);

    // Entering the box leaves the one being edited first: one holding a text it refuses keeps
    // the focus and says so, and the drop is not taken.
    f->amount->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    f->amount->selectAll();
    QTest::keyClicks(f->amount, "150.000");
    f->valuation->setValue(Money::fromUnits(5));
    tdb.dialogs().clear();
    drop(QStringLiteral("12"));
    EXPECT_EQ(tdb.dialogs().texts(),
              std::vector<std::string>{
                  "Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00."});
    EXPECT_EQ(QApplication::focusWidget(), f->amount);
    EXPECT_EQ(f->amount->text(), "150.000");
    EXPECT_EQ(f->valuation->text(), "5.00");
    f->amount->selectAll();
    QTest::keyClicks(f->amount, "150000");

    f->valuation->setReadOnly(true);
    f->valuation->clear();
    EXPECT_FALSE(drop(QStringLiteral("12"))) << "a locked box takes nothing";
    EXPECT_EQ(f->valuation->text(), "");
}

// Boxes of every width, for what each says of a number it cannot hold.
class WidthsForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WANCHOS";
    struct Width {
        int digits, decimals;
    };
    static constexpr Width kWidths[] = {{12, 2}, {6, 2}, {5, 2}, {5, 3}, {6, 0}, {5, 0}, {4, 0}, {2, 0}, {1, 0}};
    WidthsForm() : FormBase(kName, "Anchos") {
        auto* l = new QVBoxLayout(this);
        for (const Width& w : kWidths) {
            boxes.push_back(new shell::NumberBox(QStringLiteral("edt%1_%2").arg(w.digits).arg(w.decimals), w.digits,
                                                 w.decimals, "", this));
            l->addWidget(boxes.back());
        }
        l->addWidget(new shell::TextBox("edtFin", this));
    }
    std::vector<shell::NumberBox*> boxes;
};

// An amount says "Importe inválido", a whole number "Número inválido", each with what the box
// holds; the thousands hint only where the box holds thousands, with a figure that fits it.
TEST_F(Boxes, EachNumberBoxSaysWhatItHoldsInItsOwnWidth) {
    auto* f = shell::OpenForm<WidthsForm>();
    QApplication::setActiveWindow(&frame);
    const struct {
        const char* fraction;      // said of "1,23456"
        const char* wholeDigits;   // said of "1234567890123"
        const char* both;          // said of "1234567890123,23456"
    } said[] = {
        {"Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00.",
         "Importe inválido: admite hasta 10 cifras enteras.",
         "Importe inválido: admite hasta 10 cifras enteras y 2 decimales."},
        {"Importe inválido: admite hasta 2 decimales. Para miles escriba 1500 o 1.500,00.",
         "Importe inválido: admite hasta 4 cifras enteras.",
         "Importe inválido: admite hasta 4 cifras enteras y 2 decimales."},
        {"Importe inválido: admite hasta 2 decimales.", "Importe inválido: admite hasta 3 cifras enteras.",
         "Importe inválido: admite hasta 3 cifras enteras y 2 decimales."},
        {"Importe inválido: admite hasta 3 decimales.", "Importe inválido: admite hasta 2 cifras enteras.",
         "Importe inválido: admite hasta 2 cifras enteras y 3 decimales."},
        {"Número inválido: admite sólo números enteros. Para miles escriba 150000.",
         "Número inválido: admite hasta 6 cifras.",
         "Número inválido: admite sólo números enteros de hasta 6 cifras."},
        {"Número inválido: admite sólo números enteros. Para miles escriba 15000.",
         "Número inválido: admite hasta 5 cifras.",
         "Número inválido: admite sólo números enteros de hasta 5 cifras."},
        {"Número inválido: admite sólo números enteros. Para miles escriba 1500.",
         "Número inválido: admite hasta 4 cifras.",
         "Número inválido: admite sólo números enteros de hasta 4 cifras."},
        {"Número inválido: admite sólo números enteros.", "Número inválido: admite hasta 2 cifras.",
         "Número inválido: admite sólo números enteros de hasta 2 cifras."},
        {"Número inválido: admite sólo números enteros.", "Número inválido: admite hasta 1 cifra.",
         "Número inválido: admite sólo números enteros de hasta 1 cifra."},
    };
    ASSERT_EQ(std::size(said), f->boxes.size());
    for (std::size_t i = 0; i < f->boxes.size(); ++i) {
        shell::NumberBox* box = f->boxes[i];
        const std::pair<const char*, const char*> typedAndSaid[] = {
            {"1,23456", said[i].fraction}, {"1234567890123", said[i].wholeDigits},
            {"1234567890123,23456", said[i].both}};
        for (const auto& [typed, text] : typedAndSaid) {
            SCOPED_TRACE(box->objectName().toStdString() + ": " + typed);
            test::TypeOver(box, typed);
            tdb.dialogs().clear();
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{text});
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
        box->selectAll();
        QTest::keyClicks(box, "1");
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
}

// A box that only shows a long text (a description) shows its start, not its end, however the
// program puts the text there; the box being edited keeps the cursor where typing goes on.
TEST_F(Boxes, ABoxThatOnlyShowsALongTextShowsItsStart) {
    auto* f = shell::OpenForm<BoxForm>();
    QApplication::setActiveWindow(&frame);
    auto* shown = shell::ShowOnly(new shell::UpperBox("edtDescrip", f));
    shown->setMaxLength(100);
    shown->setFixedWidth(120);
    f->layout()->addWidget(shown);
    shown->show();
    const QString description = QStringLiteral("COMPRAVENTA DE INMUEBLES CON CONSTITUCION DE HIPOTECA EN PRIMER GRADO");
    const std::function<void(const QString&)> puts[] = {
        [shown](const QString& t) { shown->showText(t); },
        [shown](const QString& t) { shown->setValue(t.toStdString()); },
        [shown](const QString& t) { shown->setText(t); },
    };
    for (const auto& put : puts) {
        shown->clear();
        put(description);
        QApplication::processEvents();
        (void)shown->grab();  // laid out and painted as on the screen
        EXPECT_EQ(shown->cursorPosition(), 0);
        EXPECT_LE(shown->cursorPositionAt(QPoint(6, shown->height() / 2)), 1) << "its first letter in sight";
    }

    f->upper->setFocus();
    QApplication::processEvents();
    f->upper->showText(description);
    EXPECT_EQ(f->upper->cursorPosition(), description.size()) << "the box being edited";
}

}  // namespace
}  // namespace tarvi::test
