// The boxes: Enter moves on, numeric keys, upper case, "Fecha inválida", the pop-ups.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/IdNumberBox.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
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

class Boxes : public ShellTest {
protected:
    // The box form with a date, an amount and a text shown, and "777" on the clipboard: the boxes
    // a test locks and tries to change.
    BoxForm* openBoxesToLock() {
        auto* f = shell::OpenForm<BoxForm>();
        QApplication::setActiveWindow(&frame);
        f->date->setValue(Date(2024, 3, 5));
        f->number->setText("10.00");
        f->upper->setText("FIJO");
        QApplication::clipboard()->setText(QStringLiteral("777"));
        return f;
    }
    // Leaves `box` with Tab as a person does and expects it refused: `said` said once, and the
    // focus, the text typed and the value held before all kept.
    void expectRefusedAtTab(shell::NumberBox* box, const std::string& said, Money held) {
        const QString typed = box->text();
        tdb.dialogs().clear();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{said});
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), typed) << "the text stays for the person to mend";
        EXPECT_EQ(box->value(), held);
    }
    // Presses Enter on the calculator's `line` and expects `said`, the calculator left open; then
    // gives the calculator up, and the box keeps the text it had.
    void expectCalculatorRefuses(shell::NumberBox* box, QLineEdit* line, const std::string& said) {
        const QString kept = box->text();
        tdb.dialogs().clear();
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{said});
        ASSERT_NE(box->calculator(), nullptr) << "the calculator stays open for the line to be mended";
        EscapeCalculator(line);
        EXPECT_EQ(box->text(), kept);
    }
    // The caption of the first box said, as the form's short name.
    std::string firstCaption() {
        return tdb.dialogs().shown().empty() ? std::string() : tdb.dialogs().shown()[0].caption;
    }
};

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

// A menu opened and left (the frame's menu bar, a window command) gives the focus back where the
// person was typing: the next key goes on with the text, it does not replace it.
TEST_F(Boxes, BackFromAMenuTheNextKeyGoesOnWithWhatWasTyped) {
    auto* f = shell::OpenForm<BoxForm>();
    QApplication::setActiveWindow(&frame);
    f->upper->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(f->upper, "PERE");
    ASSERT_EQ(f->upper->text(), "PERE");
    QMenu menu;
    menu.addAction(QStringLiteral("Cascada"));
    menu.popup(f->upper->mapToGlobal(QPoint(0, f->upper->height())));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    QTest::keyClick(&menu, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->upper);
    QTest::keyClicks(f->upper, "Z");
    EXPECT_EQ(f->upper->text(), "PEREZ");
    // Entered again by Tab, the box is selected whole as ever.
    f->number->setFocus(Qt::TabFocusReason);
    f->upper->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f->upper->selectedText(), "PEREZ");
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
    auto* f = openBoxesToLock();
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
        years = new shell::NumberBox("edtAnos", 2, 0, "#0", this);
        next = new shell::TextBox("edtSiguiente", this);
        rate = new shell::NumberBox("edtAlicuota", 5, 3, "0.000", this);
        count = new shell::NumberBox("edtCantOtorgantes", 2, 0, "#0", this);
        valuation = new shell::NumberBox("edtValFis", 11, 2, "########0.00", this);
        year = new shell::NumberBox("edtAno", 4, 0, "###0;-##0", this);
        l->addWidget(amount);
        l->addWidget(years);
        l->addWidget(next);
        l->addWidget(rate);
        l->addWidget(count);
        l->addWidget(valuation);
        l->addWidget(year);
        amount->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == amount && shell::IsUserLeave(watched, event))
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
    shell::NumberBox* year;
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
}

// A number its box cannot hold, typed or pasted, is refused when left, never cut, rounded nor
// clamped: thousands written with one separator ("150.000") are no amount of two decimals, more
// whole digits than the box has are not its largest value. The box says so, keeps the focus, its
// text and its value, and runs no rule.
TEST_F(Boxes, ANumberItsBoxCannotHoldIsRefusedNeverCutNorClamped) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    ASSERT_EQ(QApplication::focusWidget(), f->amount);
    QTest::keyClicks(f->amount, "150000");
    QTest::keyClick(f->amount, Qt::Key_Tab);
    ASSERT_EQ(f->leaves, std::vector<Money>{Money::fromUnits(150000)});
    test::TypeOver(f->valuation, "123.456.789,99");
    QTest::keyClick(f->valuation, Qt::Key_Tab);
    ASSERT_EQ(f->valuation->value(), Money::fromRaw(1234567899900));

    const std::string decimals =
        "Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00.";
    const std::string wholeDigits = "Importe inválido: admite hasta 9 cifras enteras.";
    const struct {
        shell::NumberBox* box;
        const char* text;
        bool pasted;
        const std::string& said;
    } cases[] = {
        {f->amount, "150.000", false, decimals},
        {f->amount, "0,005", false, decimals},
        {f->amount, "250,000", true, decimals},
        {f->amount, "123.456.789,125", false, decimals},  // a third decimal is never cut to two
        {f->valuation, "1234567890", false, wholeDigits},
        {f->valuation, "1.234.567.890", false, wholeDigits},
        {f->valuation, "1234567890,5", true, wholeDigits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.pasted ? " pasted in " : " typed in ") + c.box->objectName().toStdString());
        const Money held = c.box->value();
        c.box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        c.box->selectAll();
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.text));
            QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(c.box, c.text);
        }
        ASSERT_EQ(c.box->text(), QString::fromLatin1(c.text)) << "every key taken";
        expectRefusedAtTab(c.box, c.said, held);  // never 999999999.99, 150.00 nor 123456789.12
        EXPECT_EQ(firstCaption(), "NuevaOpera");
        EXPECT_EQ(f->leaves.size(), 1u) << "no rule ran on the text refused";
        c.box->selectAll();
        QTest::keyClicks(c.box, "1");
        QTest::keyClick(c.box, Qt::Key_Tab);
        c.box->setValue(held);
        f->leaves.assign(1, Money::fromUnits(150000));
    }
}

// A paste goes in whole, to be judged when the box is left; the calculator reads its numbers as
// the box does; a rate box of three decimals takes "1.234" as its decimals.
TEST_F(Boxes, APasteGoesInWholeAndTheCalculatorReadsAsTheBox) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    ASSERT_EQ(QApplication::focusWidget(), f->amount);
    QTest::keyClicks(f->amount, "150000");
    QTest::keyClick(f->amount, Qt::Key_Tab);
    ASSERT_EQ(f->leaves, std::vector<Money>{Money::fromUnits(150000)});
    const std::string refusal =
        "Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00.";
    f->amount->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();

    // A paste goes in whole; only a text beyond any number's length is not taken, never cut.
    f->amount->selectAll();
    QTest::keyClicks(f->amount, "1");
    QApplication::clipboard()->setText(QStringLiteral("123.456.789,125"));
    QTest::keyClick(f->amount, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->amount->text(), "1123.456.789,125") << "whole, to be refused when left";
    f->amount->selectAll();
    QApplication::clipboard()->setText(QString(shell::NumberBox::kTextLimit + 1, QLatin1Char('1')));
    tdb.dialogs().clear();
    QTest::keyClick(f->amount, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->amount->text(), "1123.456.789,125");
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Importe inválido: admite hasta 64 caracteres."});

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

// A whole-number box (years, codes, counts) takes no fraction: "12.5" is not 12, "1,0" not 1,
// "2.026" not 2026 nor, cut, 2.02; nor any text it cannot read ("2-024", "-"), which is never
// the value held nor 0 in silence. The box says so, keeps the focus, its text and its value;
// whole numbers pass.
TEST_F(Boxes, AWholeNumberBoxRefusesAFractionAndEveryTextItCannotRead) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    const std::pair<shell::NumberBox*, const char*> held[] = {{f->years, "15"}, {f->count, "15"}, {f->year, "2024"}};
    for (const auto& [box, typed] : held) {
        test::TypeOver(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), box);
        ASSERT_EQ(box->intValue(), std::stoi(typed));
    }
    // Whatever the text, a fraction or one it cannot read at all, the box says what it takes.
    const std::string fraction = "Número inválido: admite sólo números enteros.";
    const std::string& unread = fraction;
    const struct {
        shell::NumberBox* box;
        const char* typed;
        const std::string& said;
    } cases[] = {
        {f->years, "12.5", fraction},   {f->years, "1,0", fraction},      {f->years, "9.", fraction},
        {f->count, "3,5", fraction},    {f->count, "3.5", fraction},      {f->count, ",5", fraction},
        {f->year, "2.026", fraction},   {f->year, "2-024", unread},       {f->year, "1-2", unread},
        {f->year, "-", unread},         {f->year, "--5", unread},         {f->year, "1.2.3", unread},
        {f->year, "2,0,2,4", unread},   {f->year, "12.34.567", unread},   {f->year, "1.234.56", unread},
        {f->year, "2024-", unread},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.box->objectName().toStdString());
        const std::int64_t before = c.box->intValue();
        test::TypeOver(c.box, c.typed);
        ASSERT_EQ(c.box->text(), QString::fromLatin1(c.typed)) << "every key taken";
        // The value held before, never 12, 9, 3, 2 or 0.
        expectRefusedAtTab(c.box, c.said, Money::fromUnits(before));
        EXPECT_EQ(firstCaption(), "NuevaOpera");
        c.box->selectAll();
        QTest::keyClicks(c.box, std::to_string(before).c_str());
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
    expectCalculatorRefuses(f->amount, line,
                            "Importe inválido: admite hasta 2 decimales. Para miles escriba 150000 o 150.000,00.");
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

// A result beyond the box's whole digits is refused as a typed one is, never taken as the
// box's largest value; the calculator stays open and, given up, leaves the box as it was.
TEST_F(Boxes, ACalculatorResultBeyondTheBoxsWholeDigitsIsRefusedNeverClamped) {
    auto* f = shell::OpenForm<AmountForm>();
    QApplication::setActiveWindow(&frame);
    const std::string refusal = "Importe inválido: admite hasta 9 cifras enteras.";
    f->valuation->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    f->valuation->selectAll();
    QTest::keyClicks(f->valuation, "999999999");
    QLineEdit* line = OpenCalculator(f->valuation);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "*10");
    expectCalculatorRefuses(f->valuation, line, refusal);
    EXPECT_EQ(f->valuation->text(), "999999999");
}

// A text dropped on a number box goes in as a paste does, where it is dropped: whole, to be
// judged when the box is left, or not at all when it is longer than any number; never cut.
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
    const int beeps = shell::RefusalBeeps();
    EXPECT_FALSE(drop(QString(shell::NumberBox::kTextLimit + 1, QLatin1Char('1')))) << "longer than any number";
    EXPECT_EQ(f->valuation->text(), "5.00");
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Importe inválido: admite hasta 64 caracteres."});
    EXPECT_EQ(shell::RefusalBeeps(), beeps + 1);
    tdb.dialogs().clear();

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
// holds; the thousands hint only where the box holds thousands, with a figure that fits it, and
// not in a whole-number box of four digits or fewer (a year, a code).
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
        {"Número inválido: admite sólo números enteros.",  // a year, a code: no thousands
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

// Boxes made as the forms make them: the parcel's valuation, the free operation's fixed amount
// and rate, a year, the certificate number, the exemption per cent and the taxpayer's
// identification number; and a save button.
class FormBoxes : public shell::FormBase {
public:
    static constexpr const char* kName = "WCASILLAS";
    FormBoxes() : FormBase(kName, "Casillas") {
        auto* l = new QVBoxLayout(this);
        auto make = [this, l](const char* name, int digits, int decimals, const char* picture) {
            auto* box = new shell::NumberBox(QString::fromLatin1(name), digits, decimals, picture, this);
            l->addWidget(box);
            return box;
        };
        valuation = make("edtGXVPpadvalfis", 11, 2, "########0.00;-#######0.00");
        fixed = make("edtGXVOperaimpfijo2", 7, 2, "###0.00;-##0.00");
        rate = make("edtGXVPdetalic2", 5, 3, "0.000;-.000");
        year = make("edtGXVDecano", 4, 0, "###0;-##0");
        certificate = make("edtGXVPpadcert", 8, 0, "#######0;-######0");
        perCent = make("edtGXVPdetporexe", 6, 2, "##0.00;-#0.00");
        perCent->setRange(0, 100, "Porcentaje");
        id = new shell::IdNumberBox("edtGXVPadroncuitcont", "##########0", this);
        l->addWidget(id);
        l->addWidget(new shell::TextBox("edtFin", this));
        save = shell::MakeButton(this, "Grabo", QStringLiteral("Grabar"));
        l->addWidget(save);
        onClick(save, [this] { ++saves; });
    }
    shell::NumberBox* valuation;
    shell::NumberBox* fixed;
    shell::NumberBox* rate;
    shell::NumberBox* year;
    shell::NumberBox* certificate;
    shell::NumberBox* perCent;
    shell::IdNumberBox* id;
    QPushButton* save;
    int saves = 0;
};

// What is typed is what is read: a number written with its thousands separators at the box's
// full width keeps every key, whatever length the form gives the box ("999.999.999,99" is never
// 999999999.90), and a number the box cannot hold is refused as typed, never cut to one it can.
TEST_F(Boxes, EveryKeyTypedInANumberBoxIsKeptAndRead) {
    auto* f = shell::OpenForm<FormBoxes>();
    QApplication::setActiveWindow(&frame);
    constexpr std::int64_t kRefused = INT64_MIN;
    const struct {
        shell::NumberBox* box;
        const char* typed;
        std::int64_t raw;
        const char* said = "";
    } cases[] = {
        {f->valuation, "999.999.999,99", 9999999999900},
        {f->fixed, "99.999,99", 999999900},
        {f->certificate, "9.999.999", 99999990000},
        {f->rate, "99,999", 999990},
        {f->year, "2.026", kRefused, "Número inválido: admite sólo números enteros."},
        {f->fixed, "9.999,995", kRefused, "Importe inválido: admite hasta 2 decimales. Para miles escriba 15000 o 15.000,00."},
        {f->rate, "12,3456", kRefused, "Importe inválido: admite hasta 3 decimales."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.box->objectName().toStdString());
        c.box->setValue(Money::fromUnits(7));
        test::TypeOver(c.box, c.typed);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.typed));
        if (c.raw == kRefused) {
            expectRefusedAtTab(c.box, c.said, Money::fromUnits(7));
            c.box->selectAll();
            QTest::keyClicks(c.box, "7");
            QTest::keyClick(c.box, Qt::Key_Tab);
        } else {
            tdb.dialogs().clear();
            QTest::keyClick(c.box, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_TRUE(tdb.dialogs().shown().empty());
            EXPECT_NE(QApplication::focusWidget(), c.box);
            EXPECT_EQ(c.box->value(), Money::fromRaw(c.raw));
        }
    }
}

// What a box shows is its whole value, whatever length the form gives it: a value the program
// shows and a calculator's result at the box's full width, negative ones included.
TEST_F(Boxes, ANumberBoxShowsItsWholeValue) {
    auto* f = shell::OpenForm<FormBoxes>();
    QApplication::setActiveWindow(&frame);
    f->fixed->setValue(Money::fromRaw(-999999900));
    EXPECT_EQ(f->fixed->text(), "-99999.99");
    f->valuation->setValue(Money::fromRaw(-9999999999900));
    EXPECT_EQ(f->valuation->text(), "-999999999.99");
    const struct {
        shell::NumberBox* box;
        const char* line;
        const char* shown;
        std::int64_t raw;
    } computed[] = {
        {f->rate, "0+99,999", "99.999", 999990},
        {f->rate, "0-99,999", "-99.999", -999990},
        {f->fixed, "0-99999,99", "-99999.99", -999999900},
    };
    for (const auto& c : computed) {
        SCOPED_TRACE(c.line);
        c.box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QLineEdit* line = OpenCalculator(c.box);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, c.line);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(c.box->value(), Money::fromRaw(c.raw));
    }
}

// A per cent admits 0 to 100: a figure outside is refused as one the box cannot hold, typed or
// computed, never changed to 100 or 0; the text and the focus stay, the value held stays, and a
// save refuses it the same. What the box says names what it holds, with no word on thousands.
TEST_F(Boxes, APerCentOutsideZeroToAHundredIsRefusedNeverClamped) {
    auto* f = shell::OpenForm<FormBoxes>();
    QApplication::setActiveWindow(&frame);
    test::TypeOver(f->perCent, "50");
    QTest::keyClick(f->perCent, Qt::Key_Tab);
    ASSERT_EQ(f->perCent->value(), Money::fromUnits(50));
    const std::string range = "Porcentaje inválido: admite de 0 a 100.";
    const std::pair<const char*, std::string> cases[] = {
        {"150", range},
        {"-5", range},
        {"100,01", range},
        {"1,234", "Porcentaje inválido: admite hasta 2 decimales."},
        {"12345", "Porcentaje inválido: admite hasta 4 cifras enteras."},
    };
    for (const auto& [typed, said] : cases) {
        SCOPED_TRACE(typed);
        test::TypeOver(f->perCent, typed);
        expectRefusedAtTab(f->perCent, said, Money::fromUnits(50));
    }

    // A save refuses it the same, once the click is over.
    test::TypeOver(f->perCent, "150");
    tdb.dialogs().clear();
    holdClick(f->save);
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{range});
    EXPECT_EQ(QApplication::focusWidget(), f->perCent);
    EXPECT_EQ(f->saves, 0);

    // The calculator says it and stays open.
    QLineEdit* line = OpenCalculator(f->perCent);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "50*3");
    expectCalculatorRefuses(f->perCent, line, range);
    EXPECT_EQ(f->perCent->text(), "150");

    for (const char* within : {"100", "0"}) {
        test::TypeOver(f->perCent, within);
        tdb.dialogs().clear();
        QTest::keyClick(f->perCent, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(tdb.dialogs().shown().empty()) << within;
        EXPECT_EQ(f->perCent->value(), Money::fromUnits(std::stoi(within)));
    }
}

// An identification number is its digits, with or without dashes; a sign, a stray separator or
// any text it cannot read is refused with a word on how to write it, never read as 0 nor
// stored; the text and the focus stay. Its calculator gives no negative number either.
TEST_F(Boxes, AnIdentificationNumberIsItsDigitsWithOrWithoutDashes) {
    auto* f = shell::OpenForm<FormBoxes>();
    QApplication::setActiveWindow(&frame);
    test::TypeOver(f->id, "27-28413390-6");
    tdb.dialogs().clear();
    QTest::keyClick(f->id, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(tdb.dialogs().shown().empty());
    ASSERT_EQ(f->id->value(), Money::fromUnits(27284133906));

    const std::pair<const char*, std::string> cases[] = {
        {"-20123456789", shell::IdNumberBox::kRefusal},   {"20-12345678-9.", shell::IdNumberBox::kRefusal},
        {"20.123.456.789", shell::IdNumberBox::kRefusal}, {"2012345678-", shell::IdNumberBox::kRefusal},
        {"-", shell::IdNumberBox::kRefusal},              {"123456789012", "Número inválido: admite hasta 11 cifras."},
    };
    for (const auto& [typed, said] : cases) {
        SCOPED_TRACE(typed);
        test::TypeOver(f->id, typed);
        expectRefusedAtTab(f->id, said, Money::fromUnits(27284133906));
    }

    test::TypeOver(f->id, "5");
    QLineEdit* line = OpenCalculator(f->id);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "-10");
    expectCalculatorRefuses(f->id, line, shell::IdNumberBox::kRefusal);
    EXPECT_EQ(f->id->text(), "5");
}

// A form shows its values again after its rules, each value as it read it back: a box holding
// a text it refuses gets the value it held, and keeps the text for the person to mend; a value
// the form sets on purpose shows.
TEST_F(Boxes, ShowingAgainTheValueHeldLeavesARefusedTextAnotherValueShows) {
    auto* f = shell::OpenForm<FormBoxes>();
    QApplication::setActiveWindow(&frame);
    const std::pair<shell::NumberBox*, const char*> refused[] = {
        {f->perCent, "150"}, {f->id, "-20123456789"}, {f->valuation, "1.234.567.890"}};
    for (const auto& [box, typed] : refused) {
        SCOPED_TRACE(typed);
        box->setValue(Money::fromUnits(12));
        test::TypeOver(box, typed);
        box->setValue(box->value());
        EXPECT_EQ(box->text(), QString::fromLatin1(typed));
        box->setValue(Money::fromUnits(20));
        EXPECT_NE(box->text(), QString::fromLatin1(typed));
        EXPECT_EQ(box->value(), Money::fromUnits(20));
    }
    // The calculator's result is put on purpose, the value held included.
    test::TypeOver(f->perCent, "150");
    QLineEdit* line = OpenCalculator(f->perCent);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "20");
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f->perCent->text(), "20.00");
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


// Typed key by key past the box's limit, the key that would pass it is refused with a beep and a
// word on why, in the box's own voice; the text stays as it was, never cut in silence ("0"x58 +
// "1234,56" is not read as 1234.50 without a word). A paste past it says the same. A key the box
// cannot take at all beeps: "1e5" is heard as "15" when it is typed, not found out later.
TEST_F(Boxes, AKeyOrPastePastTheLimitIsRefusedWithAWordAndAKeyTheBoxCannotTakeBeeps) {
    auto* f = shell::OpenForm<FormBoxes>();
    QApplication::setActiveWindow(&frame);
    const struct {
        shell::NumberBox* box;
        std::string typed;
        const char* said;
    } cases[] = {
        {f->valuation, std::string(58, '0') + "1234,56", "Importe inválido: admite hasta 64 caracteres."},
        {f->id, std::string(54, '0') + "20123456789", "Número inválido: admite hasta 64 caracteres."},
        {f->year, std::string(61, '0') + "2024", "Número inválido: admite hasta 64 caracteres."},
        {f->perCent, std::string(61, '0') + "50,5", "Porcentaje inválido: admite hasta 64 caracteres."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        ASSERT_EQ(c.typed.size(), static_cast<std::size_t>(shell::NumberBox::kTextLimit) + 1);
        c.box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        c.box->selectAll();
        tdb.dialogs().clear();
        const int beeps = shell::RefusalBeeps();
        for (const char key : c.typed)
            QTest::keyClick(c.box, key);
        const QString kept = QString::fromStdString(c.typed.substr(0, c.typed.size() - 1));
        EXPECT_EQ(c.box->text(), kept);
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{c.said}) << "said once, at the key refused";
        ASSERT_FALSE(tdb.dialogs().shown().empty());
        EXPECT_EQ(tdb.dialogs().shown()[0].caption, "Casillas");
        EXPECT_EQ(shell::RefusalBeeps(), beeps + 1);
        EXPECT_EQ(QApplication::focusWidget(), c.box);

        // A paste past it: the same word, the text as it was.
        tdb.dialogs().clear();
        QApplication::clipboard()->setText(QStringLiteral("5"));
        QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.box->text(), kept);
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{c.said});
        EXPECT_EQ(shell::RefusalBeeps(), beeps + 2);
        c.box->selectAll();
        QTest::keyClicks(c.box, "1");
        QTest::keyClick(c.box, Qt::Key_Tab);
        QApplication::processEvents();
    }

    const struct {
        shell::NumberBox* box;
        const char* typed;
        const char* kept;
        int refused;  // keys refused
        std::int64_t units;
    } keys[] = {
        {f->valuation, "1e5", "15", 1, 15},
        {f->id, "+20123456789", "20123456789", 1, 20123456789},
        {f->year, "2o24", "224", 1, 224},
        {f->certificate, "12 345", "12345", 1, 12345},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(std::string(k.typed) + " in " + k.box->objectName().toStdString());
        const int beeps = shell::RefusalBeeps();
        test::TypeOver(k.box, k.typed);
        EXPECT_EQ(k.box->text(), QString::fromLatin1(k.kept));
        EXPECT_EQ(shell::RefusalBeeps(), beeps + k.refused);
        tdb.dialogs().clear();
        QTest::keyClick(k.box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(tdb.dialogs().shown().empty());
        EXPECT_EQ(k.box->value(), Money::fromUnits(k.units));
    }
}

// A locked box looks locked, whatever box it is and however it got locked: the window's
// background, not the white of a box to fill; entered, nothing of it shows selected; a key or a
// paste that would edit it is heard refused. Keys that only move or copy pass in silence; the
// box unlocked looks and takes keys as any other.
TEST_F(Boxes, ALockedBoxLooksLockedAndBeepsAtAnEdit) {
    auto* f = openBoxesToLock();
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{f->date, f->number, f->upper}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString before = box->text();
        const QColor open = box->palette().color(QPalette::Base);
        // Locked while the person is in it with its text selected (a fixed amount locks the base).
        f->setFocus();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(box->hasSelectedText());
        box->setReadOnly(true);
        EXPECT_FALSE(box->hasSelectedText());
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            EXPECT_EQ(box->palette().color(g, QPalette::Base), box->palette().color(g, QPalette::Window));
        EXPECT_NE(box->palette().color(QPalette::Base), open);

        // Entered by Tab or by a click: nothing selected.
        f->setFocus();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_FALSE(box->hasSelectedText());
        f->setFocus();
        QTest::mouseClick(box, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(box->hasSelectedText());

        const int beeps = shell::RefusalBeeps();
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(shell::RefusalBeeps(), beeps) << "moving and copying edit nothing";
        QTest::keyClicks(box, "12");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        frame.routeCommand("Gx_paste");
        EXPECT_EQ(shell::RefusalBeeps(), beeps + 6);
        EXPECT_EQ(box->text(), before);
        EXPECT_TRUE(tdb.dialogs().shown().empty());

        box->setReadOnly(false);
        EXPECT_EQ(box->palette().color(QPalette::Base), open);
        f->setFocus();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(box->hasSelectedText());
    }
}

}  // namespace
}  // namespace tarvi::test
