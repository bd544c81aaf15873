// Keys reach a form the way a person presses them: one after another through the window
// system's dispatch, where every key event is built at the same address.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace tarvi::test {
namespace {

class KeyForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WKEYFORM";
    KeyForm() : FormBase(kName) {
        auto* layout = new QVBoxLayout(this);
        filter = new shell::TextBox("edtFiltro", this);
        combo = new QComboBox(this);
        combo->setObjectName("cmbTipo");
        combo->addItems({"Uno", "Dos"});
        after = new shell::TextBox("edtDespues", this);
        press = new QPushButton("Cerrar", this);
        press->setObjectName("gxBtn1");
        layout->addWidget(filter);
        layout->addWidget(combo);
        layout->addWidget(after);
        layout->addWidget(press);
        addFilterBox(filter, &held);
        setEscapeButton(press);
        onClick(press, [this] { ++clicks; });
    }
    std::string held;
    int keys = 0;
    int clicks = 0;
    int confirms = 0;
    shell::TextBox* filter;
    QComboBox* combo;
    shell::TextBox* after;
    QPushButton* press;

protected:
    bool formKey(QKeyEvent* event) override {
        ++keys;
        return FormBase::formKey(event);
    }
    void Gx_Enter_exec() override {
        ++confirms;
        refresh();
    }
};

class FormKeysTest : public ShellTest {
protected:
    void press(Qt::Key key) { pressKey(key); }
    void type(const char* text) { typeKeys(text); }
};

TEST_F(FormKeysTest, EveryPressInARowReachesTheFormOnce) {
    QPointer<KeyForm> form = shell::OpenForm<KeyForm>();
    ASSERT_NE(form, nullptr);
    form->filter->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form->filter);

    type("ab");
    EXPECT_EQ(form->keys, 2);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Escape);  // the text box ignores Esc: it climbs to the form, seen once
    ASSERT_TRUE(StillOpen(form));
    EXPECT_EQ(form->keys, 5);
    EXPECT_EQ(form->clicks, 3);
    EXPECT_EQ(form->filter->text(), "ab");

    // Enter applies the typed filter and moves on; the drop-down moves on as well, so the next
    // text lands in the box after it.
    press(Qt::Key_Return);
    EXPECT_EQ(form->held, "ab");
    EXPECT_EQ(form->confirms, 1);
    EXPECT_EQ(QApplication::focusWidget(), form->combo);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->after);
    type("xy");
    EXPECT_EQ(form->after->text(), "xy");
    EXPECT_EQ(form->combo->currentIndex(), 0);

    // Enter on a focused button presses it.
    form->press->setFocus();
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    EXPECT_EQ(form->clicks, 5);
}

TEST_F(FormKeysTest, AltLetterPressesTheFormsButtonEvenWhenAMenuSharesIt) {
    auto* form = shell::OpenForm<KeyForm>();
    ASSERT_NE(form, nullptr);
    auto* add = new QPushButton(QStringLiteral("&Agregar"), form);
    add->show();
    int adds = 0;
    QObject::connect(add, &QPushButton::clicked, [&adds] { ++adds; });
    QMenu* menu = frame.menuBar()->addMenu(QStringLiteral("&Archivo"));
    form->after->setFocus();
    QApplication::processEvents();

    QTest::keyClick(frame.windowHandle(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&adds] { return adds == 1; }));
    EXPECT_EQ(QApplication::focusWidget(), add);
    EXPECT_FALSE(menu->isVisible());
    // A disabled button leaves the letter to the others.
    add->setEnabled(false);
    QTest::keyClick(frame.windowHandle(), Qt::Key_A, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(adds, 1);
    menu->close();
}

// An entry form as the program draws them: boxes, a check box, a button in between, the save
// button and the closing ones after the last box. Leaving a box reads it into the form's value
// (its rule); the confirm shows the values again.
class EntryForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WENTRYFORM";
    EntryForm() : FormBase(kName) {
        auto* layout = new QVBoxLayout(this);
        year = new shell::NumberBox("edtAno", 4, 0, "###0", this);
        ticked = new QCheckBox("Bis", this);
        ticked->setObjectName("chkBis");
        search = new QPushButton("Buscar", this);
        search->setObjectName("btnBuscar");
        month = new shell::NumberBox("edtMes", 2, 0, "#0", this);
        total = shell::ShowOnly(new shell::NumberBox("edtTotal", 10, 2, "######0.00", this));
        cancel = new QPushButton("Cancelar", this);
        cancel->setObjectName("btnCancelar");
        save = new QPushButton("Grabar", this);
        save->setObjectName("btnGrabar");
        annul = new QPushButton("Anular", this);
        annul->setObjectName("btnAnular");
        for (QWidget* w : std::initializer_list<QWidget*>{year, ticked, search, month, total, cancel, save, annul})
            layout->addWidget(w);
        setEscapeButton(cancel);
        addDiscardingButton(annul);
        onClick(cancel, [this] { askClose(); });
        onClick(save, [this] { ++saves; });
        onClick(search, [this] { ++searches; });
        for (shell::NumberBox* box : {year, month})
            box->installEventFilter(this);
    }
    using FormBase::setEnterEndButton;
    void Gx_Enter_exec() override { display(); }
    void display() override {
        year->setIntValue(yearValue);
        month->setIntValue(monthValue);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (shell::IsUserLeave(watched, event) && (watched == year || watched == month))
            runEvent([this] {
                yearValue = static_cast<int>(year->intValue());
                monthValue = static_cast<int>(month->intValue());
                periodAtLeave.push_back(yearValue * 100 + monthValue);
            });
        return FormBase::eventFilter(watched, event);
    }
    int yearValue = 0;
    int monthValue = 0;
    std::vector<int> periodAtLeave;
    int saves = 0;
    int searches = 0;
    shell::NumberBox* year;
    QCheckBox* ticked;
    QPushButton* search;
    shell::NumberBox* month;
    shell::NumberBox* total;  // Tab passes over it; the form may put the focus there
    QPushButton* cancel;
    QPushButton* save;
    QPushButton* annul;
};

TEST_F(FormKeysTest, EnterReadsTheBoxBeforeTheConfirmShowsTheValuesAgain) {
    auto* form = shell::OpenForm<EntryForm>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), form->year);
    type("2026");
    press(Qt::Key_Return);
    EXPECT_EQ(form->yearValue, 2026);
    EXPECT_EQ(form->year->text(), "2026") << "the confirm showed the year read, not the 0 held before";
    form->month->setFocus();
    QApplication::processEvents();
    type("12");
    press(Qt::Key_Enter);
    EXPECT_EQ(form->periodAtLeave.back(), 202612);
    EXPECT_EQ(form->month->text(), "12");
    // Shown again by the confirm, the box entered by Enter still has its value selected: what
    // is typed replaces it.
    ASSERT_EQ(QApplication::focusWidget(), form->year);
    type("2027");
    EXPECT_EQ(form->year->text(), "2027");
}

TEST_F(FormKeysTest, EnterGoesOnPastClosingButtonsAndFromTheLastBoxBackToTheFirst) {
    QPointer<EntryForm> form = shell::OpenForm<EntryForm>();
    ASSERT_NE(form, nullptr);
    // A check box is a box: Enter moves on and ticks nothing.
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form->ticked);
    press(Qt::Key_Return);
    EXPECT_FALSE(form->ticked->isChecked());
    // A button between the boxes is a stop, pressed by the next Enter.
    ASSERT_EQ(QApplication::focusWidget(), form->search);
    press(Qt::Key_Return);
    EXPECT_EQ(form->searches, 1);
    form->month->setFocus();
    QApplication::processEvents();
    // After the last box: neither "Cancelar" nor "Anular" nor the save, but the first box.
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->year);
    ASSERT_TRUE(StillOpen(form));
    EXPECT_EQ(form->saves, 0);
    // Likewise from a box that Tab passes over, where the form put the focus.
    form->total->setFocus();
    QApplication::processEvents();
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->year);
    // Where Enter presses the save, it goes there.
    form->setEnterEndButton(form->save);
    form->month->setFocus();
    QApplication::processEvents();
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->save);
    press(Qt::Key_Return);
    EXPECT_EQ(form->saves, 1);
    // Tab keeps the tab order: from the last box to "Cancelar".
    form->month->setFocus();
    QApplication::processEvents();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->cancel);
}

// Between two boxes the user fills stand controls that take nothing: a box that only shows, a
// heading drawn as a box, a frame that takes the focus, a drop-down the program positions and a
// group box without a tick of its own.
class ShowingForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WSHOWINGFORM";
    ShowingForm() : FormBase(kName) {
        auto* layout = new QVBoxLayout(this);
        first = new shell::TextBox("edtPrimero", this);
        total = new shell::NumberBox("edtTotal", 10, 2, "######0.00", this);
        total->setReadOnly(true);
        heading = new shell::TextBox("edtGXVTitulo", this);
        heading->setReadOnly(true);
        panel = new QFrame(this);
        panel->setFocusPolicy(Qt::StrongFocus);
        positioned = new QComboBox(this);
        positioned->addItems({"Uno", "Dos"});
        shell::MarkShowsOnly(positioned);
        group = new QGroupBox("Datos", this);
        group->setFocusPolicy(Qt::StrongFocus);
        last = new shell::TextBox("edtUltimo", this);
        for (QWidget* w : std::initializer_list<QWidget*>{first, total, heading, panel, positioned, group, last})
            layout->addWidget(w);
    }
    shell::TextBox* first;
    shell::NumberBox* total;
    shell::TextBox* heading;
    QFrame* panel;
    QComboBox* positioned;
    QGroupBox* group;
    shell::TextBox* last;
};

TEST_F(FormKeysTest, EnterPassesOverWhatTakesNoEntryAndTabStillStopsThere) {
    auto* form = shell::OpenForm<ShowingForm>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), form->first);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->last);
    type("xy");
    EXPECT_EQ(form->last->text(), "xy");
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->first) << "from the last box back to the first";
    // From a control that takes nothing, where a click put the focus, Enter goes on to the next box.
    form->heading->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->last);
    // Tab keeps the tab order.
    form->first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (QWidget* w : std::initializer_list<QWidget*>{form->total, form->heading, form->panel, form->positioned,
                                                      form->group, form->last}) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w) << w->metaObject()->className();
    }
}

// A form of buttons only: it opens on itself, where Enter runs its confirm and presses nothing.
class ButtonsForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WBUTTONSFORM";
    ButtonsForm() : FormBase(kName) {
        auto* layout = new QVBoxLayout(this);
        write = new QPushButton("Genera Archivo", this);
        layout->addWidget(write);
        onClick(write, [this] { ++writes; });
    }
    void Gx_Enter_exec() override { ++confirms; }
    QPushButton* write;
    int writes = 0;
    int confirms = 0;
};

TEST_F(FormKeysTest, AFormWithoutBoxesOpensOnItselfAndEnterPressesNoButton) {
    auto* form = shell::OpenForm<ButtonsForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form);
    press(Qt::Key_Return);
    EXPECT_EQ(form->confirms, 1);
    EXPECT_EQ(form->writes, 0);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->write) << "Tab reaches the button";
}

}  // namespace
}  // namespace tarvi::test
