// The ways out of a form and its helpers at a person's speed: a button held down while the program
// runs, the window's close box, a click on a form that waits for the form it called, a double
// click that closed its form, the menu bar coming and going.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/QtDialogs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvi::test {
namespace {

using shell::FormBase;

// An entry form with a box of each kind that refuses a text, a save and a cancel button. Leaving
// its last box may say a reminder at once, or move the focus on to the name (back to itself while
// it holds "NO"), as the forms' leave rules do.
constexpr char kOpenedName[] = "WABIERTA";

template <const char* Name, shell::MenuKind Menu = shell::MenuKind::None>
class EntryForm : public FormBase {
public:
    static constexpr const char* kName = Name;
    static constexpr const char* kReminder = "Recuerde";
    static constexpr const char* kLeaveQuestion = "Salir sin grabar?";
    EntryForm() : FormBase(kName, QStringLiteral("Entrada")) {
        auto* layout = new QVBoxLayout(this);
        number = new shell::NumberBox(QStringLiteral("edtNumero"), 6, 0, "");
        amount = new shell::NumberBox(QStringLiteral("edtImporte"), 12, 2, "");
        date = new shell::DateBox(QStringLiteral("edtFecha"));
        name = new shell::TextBox(QStringLiteral("edtNombre"));
        name->setFileText(QStringLiteral("Nombre"));
        other = new shell::TextBox(QStringLiteral("edtOtro"));
        save = new QPushButton(QStringLiteral("Grabar"));
        save->setObjectName(QStringLiteral("Grabo"));
        cancel = new QPushButton(QStringLiteral("Cancelar"));
        cancel->setObjectName(QStringLiteral("Btn_cancel"));
        for (QWidget* w : std::vector<QWidget*>{number, amount, date, name, other, save, cancel})
            layout->addWidget(w);
        setEscapeButton(cancel);
        onClick(save, [this] {
            ++saves;
            if (closesOnSave)
                askClose();
        });
        onClick(cancel, [this] {
            if (asksOnCancel && !dialogs().ask(kLeaveQuestion))
                return;
            askClose();
        });
    }
    static void GXObjDsp() {
        shell::WaitingEntry<EntryForm> f;
        if (f)
            f.run();
    }
    shell::NumberBox* number;
    shell::NumberBox* amount;
    shell::DateBox* date;
    shell::TextBox* name;
    shell::TextBox* other;
    QPushButton* save;
    QPushButton* cancel;
    int saves = 0;
    bool closesOnSave = false;
    bool remindsOnLeave = false;
    bool movesOnFromLeave = false;
    bool asksOnCancel = false;
    bool opensOnLeave = false;

protected:
    shell::MenuKind menuKind() const override { return Menu; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == other && shell::IsUserLeave(watched, event)) {
            if (remindsOnLeave)
                dialogs().message(kReminder, BoxIcon::Information);
            if (movesOnFromLeave)
                moveFocusFromLeave(other->text() == QStringLiteral("NO") ? static_cast<QWidget*>(other) : name);
            if (opensOnLeave)
                callForm([] { EntryForm<kOpenedName>::GXObjDsp(); });
        }
        return FormBase::eventFilter(watched, event);
    }
};

constexpr char kEntryName[] = "WENTRADA";
constexpr char kChildName[] = "WHIJA";
constexpr char kMenuName[] = "WCONMENU";
constexpr char kMenuChildName[] = "WHIJACONMENU";
using Entry = EntryForm<kEntryName>;
using Child = EntryForm<kChildName>;
using MenuEntry = EntryForm<kMenuName, shell::MenuKind::Standard>;
using MenuChild = EntryForm<kMenuChildName, shell::MenuKind::Standard>;

class WaysOut : public ShellTest {
protected:
    // Runs `body` on the test form `name` once the event loop of its entry spins.
    template <class Form>
    static void SoonOn(const char* name, std::function<void(Form&)> body) {
        Soon([name, body = std::move(body)] {
            auto* form = static_cast<Form*>(FormBase::loaded(QString::fromLatin1(name)));
            ASSERT_NE(form, nullptr) << name;
            body(*form);
        });
    }

    static void Settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QPoint centreOf(const QWidget* w) { return w->mapTo(&frame, w->rect().center()); }

    // Opens `Form` (a form that does not wait), maximized by its title bar's button; nullptr when
    // it did not open or stays at its size.
    template <class Form>
    Form* openMaximized() {
        Form* form = shell::OpenForm<Form>();
        if (!form)
            return nullptr;
        holdClickAtTitleButton(form->subWindow(), QStyle::SC_TitleBarMaxButton);
        Settle();
        return form->subWindow()->isMaximized() ? form : nullptr;
    }

    // Opens the entry form, puts `text` into `box` with the focus there, runs `act`; the form is
    // closed for the frame afterwards if it is still open.
    void withTyped(shell::TextBox* (*box)(Entry&), const QString& text, const std::function<void(Entry&)>& act) {
        bool ran = false;
        SoonOn<Entry>(kEntryName, [&](Entry& f) {
            ran = true;
            QLineEdit* b = box(f);
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            b->selectAll();
            b->insert(text);
            act(f);
            if (!f.isUnloaded())
                f.closeForFrame();
        });
        Entry::GXObjDsp();
        EXPECT_TRUE(ran);
    }
};

struct RefusedText {
    const char* what;
    shell::TextBox* (*box)(Entry&);
    const char* text;
};

std::vector<RefusedText> RefusedTexts() {
    return {
        {"a fraction in a whole-number box", [](Entry& f) -> shell::TextBox* { return f.number; }, "8.5"},
        {"thousands with one separator", [](Entry& f) -> shell::TextBox* { return f.amount; }, "150.000"},
        {"a date that is none", [](Entry& f) -> shell::TextBox* { return f.date; }, "32/13/2026"},
        {"a character the file cannot carry", [](Entry& f) { return f.name; }, "PEREZ | JUAN"},
    };
}

// "Cancelar" held down as a hand holds it, and the window's close box, close the form from a box
// holding a text it refuses, without a word; the same text refuses a save made the same way.
TEST_F(WaysOut, AHeldCancelOrTheCloseBoxLeavesAFormFromARefusedTextWithoutAWord) {
    for (const RefusedText& c : RefusedTexts()) {
        for (const char* way : {"Cancelar", "close box"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + way);
            tdb.dialogs().clear();
            bool unloaded = false;
            withTyped(c.box, QString::fromUtf8(c.text), [&](Entry& f) {
                QPointer<Entry> form(&f);
                if (std::string(way) == "Cancelar")
                    holdClick(f.cancel);
                else
                    holdClickAtTitleButton(f.subWindow(), QStyle::SC_TitleBarCloseButton);
                unloaded = !form || form->isUnloaded();
            });
            EXPECT_TRUE(unloaded);
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        }
    }
}

TEST_F(WaysOut, AHeldSaveFromARefusedTextSaysItOnceAndKeepsTheFocus) {
    for (const RefusedText& c : RefusedTexts()) {
        SCOPED_TRACE(c.what);
        tdb.dialogs().clear();
        withTyped(c.box, QString::fromUtf8(c.text), [&](Entry& f) {
            holdClick(f.save);
            EXPECT_FALSE(f.isUnloaded());
            EXPECT_EQ(f.saves, 0);
            EXPECT_EQ(tdb.dialogs().texts().size(), 1u);
            EXPECT_EQ(QApplication::focusWidget(), c.box(f));
            EXPECT_EQ(c.box(f)->text(), QString::fromUtf8(c.text)) << "the text stays for mending";
        });
    }
}

// A press on another box: the refusal is said once the press is over, and the focus comes back.
TEST_F(WaysOut, AHeldPressOnAnotherBoxSaysTheRefusalAfterTheRelease) {
    const RefusedText c = RefusedTexts()[2];
    withTyped(c.box, QString::fromUtf8(c.text), [&](Entry& f) {
        const QPoint at = f.other->mapTo(&frame, f.other->rect().center());
        QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, at);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{}) << "nothing while the button is down";
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, at);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Fecha inválida"});
        EXPECT_EQ(QApplication::focusWidget(), f.date);
    });
}

// A press anywhere else on the forms while the focused box holds a text it refuses is the person
// leaving that box: the press lands nowhere (no focus move, no click, no calculator, no paste),
// the box says why once the button is up, and says nothing more until the next press; a second
// box holding a refused text (a stored value its box refuses) never answers back. The way out
// still leaves.
TEST_F(WaysOut, APressElsewhereFromARefusedTextLandsNowhereAndIsSaidOnce) {
    const struct {
        const char* what;
        Qt::MouseButton button;
        QWidget* (*at)(Entry&);
    } presses[] = {
        {"a left press on a box holding a refused text", Qt::LeftButton, [](Entry& f) -> QWidget* { return f.amount; }},
        {"a middle press on a box", Qt::MiddleButton, [](Entry& f) -> QWidget* { return f.other; }},
        {"a right press on a number box", Qt::RightButton, [](Entry& f) -> QWidget* { return f.amount; }},
        {"a left press on the save button", Qt::LeftButton, [](Entry& f) -> QWidget* { return f.save; }},
    };
    QWindow* window = frame.windowHandle();
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        tdb.dialogs().clear();
        withTyped([](Entry& f) -> shell::TextBox* { return f.number; }, QStringLiteral("8.5"), [&](Entry& f) {
            f.amount->setText(QStringLiteral("150.000"));
            f.other->setText(QStringLiteral("ABC"));
            const QPoint at = centreOf(p.at(f));
            QTest::mousePress(window, p.button, {}, at);
            Settle();
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{}) << "nothing while the button is down";
            EXPECT_EQ(QApplication::focusWidget(), f.number);
            QTest::mouseRelease(window, p.button, {}, at);
            Settle();
            QTest::qWait(300);
            ASSERT_EQ(tdb.dialogs().texts().size(), 1u) << "one refusal, then quiet";
            EXPECT_EQ(tdb.dialogs().texts()[0].rfind("Número inválido", 0), 0u) << tdb.dialogs().texts()[0];
            EXPECT_EQ(QApplication::focusWidget(), f.number);
            EXPECT_EQ(f.number->text(), QStringLiteral("8.5"));
            EXPECT_EQ(f.amount->text(), QStringLiteral("150.000"));
            EXPECT_EQ(f.other->text(), QStringLiteral("ABC"));
            EXPECT_EQ(f.amount->calculator(), nullptr);
            EXPECT_EQ(f.saves, 0);
            QPointer<Entry> form(&f);
            holdClick(f.cancel);
            EXPECT_TRUE(!form || form->isUnloaded());
            EXPECT_EQ(tdb.dialogs().texts().size(), 1u);
        });
    }
}

// Two forms each with a box holding a refused text, and the window keys from one to the other:
// the refusal takes the focus back once, and the box it takes it from does not answer back.
TEST_F(WaysOut, ARefusalTakingTheFocusBackIsNoLeaveOfTheBoxItTakesItFrom) {
    Entry* first = shell::OpenForm<Entry>();
    MenuEntry* second = shell::OpenForm<MenuEntry>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    second->amount->setText(QStringLiteral("150.000"));
    frame.mdiArea().setActiveSubWindow(first->subWindow());
    first->number->setFocus(Qt::TabFocusReason);
    Settle();
    first->number->selectAll();
    first->number->insert(QStringLiteral("8.5"));
    second->amount->setFocus(Qt::TabFocusReason);  // where the second form's focus sits
    frame.mdiArea().setActiveSubWindow(first->subWindow());
    first->number->setFocus(Qt::TabFocusReason);
    Settle();
    tdb.dialogs().clear();
    QTest::keyClick(frame.windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
    Settle();
    QTest::qWait(300);
    EXPECT_EQ(tdb.dialogs().texts().size(), 1u) << "said once, then quiet";
    first->closeForFrame();
    second->closeForFrame();
}

// A refusal takes the focus to its box, and keeps it there once its message is gone: neither move
// is the person leaving the control the focus comes from, so that control's rule does not run.
// Taken before the message: from another box, when the refused text is in a box without the
// focus (a refresh asked from elsewhere). Kept after it: from wherever the focus went while the
// message was up.
TEST_F(WaysOut, ARefusalsFocusMovesAreNoLeaveOfTheControlTheyTakeTheFocusFrom) {
    for (const char* when : {"before the message", "after the message"}) {
        SCOPED_TRACE(when);
        const bool before = std::string(when) == "before the message";
        tdb.dialogs().clear();
        bool ran = false;
        SoonOn<Entry>(kEntryName, [&](Entry& f) {
            ran = true;
            if (before) {
                f.other->setFocus(Qt::TabFocusReason);
                Settle();
                f.number->setText(QStringLiteral("8.5"));  // shown, not typed: no focus there
            } else {
                f.number->setFocus(Qt::TabFocusReason);
                Settle();
                typeKeys("8.5");
                // The focus goes elsewhere while the message is up.
                auto moved = std::make_shared<bool>(false);
                tdb.dialogs().onShow([moved, &f](const ScriptedDialogs::Shown&) {
                    if (!std::exchange(*moved, true))
                        f.other->setFocus(Qt::OtherFocusReason);
                });
            }
            Settle();
            f.remindsOnLeave = true;
            pressKey(before ? Qt::Key_F5 : Qt::Key_Tab);
            Settle();
            const std::vector<std::string> said = tdb.dialogs().texts();
            EXPECT_EQ(said.size(), 1u) << "the refusal only, no reminder of the box left";
            EXPECT_TRUE(!said.empty() && said[0].rfind("Número inválido", 0) == 0) << ::testing::PrintToString(said);
            EXPECT_EQ(QApplication::focusWidget(), f.number);
            f.closeForFrame();
        });
        Entry::GXObjDsp();
        EXPECT_TRUE(ran);
    }
}

// "Cancelar", its Esc and the window's close box are one way out: no leave rule of the box it
// comes from runs. Told to stay (the question answered No), the form has the focus back where it
// was, and the box's rule runs when the person leaves it.
TEST_F(WaysOut, TheWayOutRunsNoLeaveRuleAndAStayGivesTheFocusBack) {
    const char* ways[] = {"Cancelar", "close box", "Esc"};
    for (const bool stays : {false, true}) {
        for (const char* way : ways) {
            SCOPED_TRACE(std::string(way) + (stays ? ", answered No" : ""));
            tdb.dialogs().clear();
            bool ran = false;
            SoonOn<Entry>(kEntryName, [&](Entry& f) {
                ran = true;
                f.remindsOnLeave = true;
                f.asksOnCancel = true;
                f.other->setFocus(Qt::TabFocusReason);
                Settle();
                typeKeys("X");
                tdb.dialogs().nextAnswer(!stays);
                QPointer<Entry> form(&f);
                leaveBy(way, f, f.cancel);
                Settle();
                EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{Entry::kLeaveQuestion});
                ASSERT_EQ(form && !form->isUnloaded(), stays);
                if (!stays)
                    return;
                EXPECT_EQ(QApplication::focusWidget(), f.other);
                pressKey(Qt::Key_Tab);
                EXPECT_EQ(tdb.dialogs().texts(),
                          (std::vector<std::string>{Entry::kLeaveQuestion, Entry::kReminder}));
                f.closeForFrame();
            });
            Entry::GXObjDsp();
            EXPECT_TRUE(ran);
        }
    }
}

// A press on the window's own buttons (maximize, minimize) or a drag of its title bar handles the
// window: the box the person is in runs no leave rule, and keeps the focus.
TEST_F(WaysOut, APressOnTheWindowsFrameIsNoLeaveOfTheBox) {
    bool ran = false;
    SoonOn<Entry>(kEntryName, [&](Entry& f) {
        ran = true;
        f.remindsOnLeave = true;
        f.other->setFocus(Qt::TabFocusReason);
        Settle();
        tdb.dialogs().clear();
        QMdiSubWindow* sub = f.subWindow();
        holdClickAtTitleButton(sub, QStyle::SC_TitleBarMaxButton);
        Settle();
        EXPECT_TRUE(sub->isMaximized()) << "the click was not lost to a message";
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        EXPECT_EQ(QApplication::focusWidget(), f.other);
        f.remindsOnLeave = false;  // the window put back by the program, the focus set again
        sub->showNormal();
        Settle();
        f.other->setFocus(Qt::TabFocusReason);
        Settle();
        f.remindsOnLeave = true;
        const QPoint title = sub->mapTo(&frame, QPoint(sub->width() / 4, 10));
        QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, title);
        Settle();
        QTest::mouseMove(frame.windowHandle(), title + QPoint(30, 20));
        Settle();
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, title + QPoint(30, 20));
        Settle();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        EXPECT_EQ(QApplication::focusWidget(), f.other);
        f.closeForFrame();
    });
    Entry::GXObjDsp();
    EXPECT_TRUE(ran);
}

// Putting a window back (from maximized by its title bar's button or by the buttons it shows in
// the menu bar; from minimized by its own button or a double click on its icon) leaves it drawn
// as the active window with the focus in the box the person is in: the box's leave rule does not
// run, and what is typed next goes on after what was typed before.
TEST_F(WaysOut, AWindowPutBackKeepsTheFocusInItsBoxWithoutItsRule) {
    Entry* plain = shell::OpenForm<Entry>();
    ASSERT_NE(plain, nullptr);
    MenuEntry* withMenu = shell::OpenForm<MenuEntry>();
    ASSERT_NE(withMenu, nullptr);
    const auto title = [this](FormBase* f, QStyle::SubControl b) { holdClickAtTitleButton(f->subWindow(), b); };
    const struct {
        const char* what;
        FormBase* form;
        shell::TextBox* box;
        std::function<void()> putAside;
        std::function<void()> putBack;
    } ways[] = {
        {"maximized, its title bar's restore button", plain, plain->other,
         [&] { title(plain, QStyle::SC_TitleBarMaxButton); },
         [&] { title(plain, QStyle::SC_TitleBarNormalButton); }},
        {"maximized, its restore button in the menu bar", withMenu, withMenu->other,
         [&] { title(withMenu, QStyle::SC_TitleBarMaxButton); },
         [&] { holdClickAtMenuBarButton(QStyle::SC_MdiNormalButton); }},
        {"minimized, its title bar's restore button", plain, plain->other,
         [&] { title(plain, QStyle::SC_TitleBarMinButton); },
         [&] { title(plain, QStyle::SC_TitleBarNormalButton); }},
        {"minimized, another form pressed on meanwhile, its restore button", plain, plain->other,
         [&] {
             title(plain, QStyle::SC_TitleBarMinButton);
             holdClick(withMenu->name);
         },
         [&] { title(plain, QStyle::SC_TitleBarNormalButton); }},
        {"minimized, its icon's title double-clicked", plain, plain->other,
         [&] { title(plain, QStyle::SC_TitleBarMinButton); },
         [&] { doubleClickAt(plain->subWindow()->mapTo(&frame, QPoint(30, 10))); }},
    };
    plain->remindsOnLeave = withMenu->remindsOnLeave = true;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        QMdiSubWindow* sub = way.form->subWindow();
        frame.mdiArea().setActiveSubWindow(sub);
        way.box->clear();
        way.box->setFocus(Qt::MouseFocusReason);
        Settle();
        typeKeys("X");
        tdb.dialogs().clear();
        way.putAside();
        Settle();
        ASSERT_TRUE(sub->isMaximized() || sub->isMinimized());
        way.putBack();
        Settle();
        EXPECT_FALSE(sub->isMaximized() || sub->isMinimized());
        EXPECT_TRUE(sub->windowState().testFlag(Qt::WindowActive)) << "drawn as the active window";
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        EXPECT_EQ(QApplication::focusWidget(), way.box);
        typeKeys("Y");
        EXPECT_EQ(way.box->text(), QStringLiteral("XY"));
        sub->showNormal();
        Settle();
    }
    plain->closeForFrame();
    withMenu->closeForFrame();
}

// A form opened while another is maximized opens at its own size, its boxes as designed; the
// maximized one stays so beneath it.
TEST_F(WaysOut, AFormOpensAtItsSizeOverAMaximizedOne) {
    Entry* below = openMaximized<Entry>();
    ASSERT_NE(below, nullptr);
    MenuEntry* opened = shell::OpenForm<MenuEntry>();
    ASSERT_NE(opened, nullptr);
    Settle();
    QMdiSubWindow* sub = opened->subWindow();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_LT(sub->width(), frame.mdiArea().viewport()->width());
    EXPECT_LT(sub->height(), frame.mdiArea().viewport()->height());
    EXPECT_EQ(frame.mdiArea().activeSubWindow(), sub);
    EXPECT_TRUE(below->subWindow()->isMaximized());
    opened->closeForFrame();
    below->closeForFrame();
}

// A maximized form keeps its buttons in the menu bar while a form it called lies over it at its
// own size. They are the waiting form's frame and wait as its title bar does: the called form comes
// forward, the waiting one is neither put back, minimized nor closed under it, and the box the
// person is in says nothing of the text it holds.
TEST_F(WaysOut, TheMenuBarButtonsOfAMaximizedFormWaitingForItsChildWait) {
    MenuEntry* parent = openMaximized<MenuEntry>();
    ASSERT_NE(parent, nullptr);
    bool ran = false;
    SoonOn<MenuChild>(kMenuChildName, [&](MenuChild& child) {
        ran = true;
        ASSERT_FALSE(child.subWindow()->isMaximized());
        child.date->setFocus(Qt::TabFocusReason);
        Settle();
        child.date->selectAll();
        child.date->insert(QStringLiteral("32/13/2026"));
        tdb.dialogs().clear();
        // Each button with the called form at its own size, and with it minimized (it comes back).
        for (const bool minimized : {false, true})
            for (const QStyle::SubControl button :
                 {QStyle::SC_MdiNormalButton, QStyle::SC_MdiMinButton, QStyle::SC_MdiCloseButton}) {
                SCOPED_TRACE(std::to_string(button) + (minimized ? ", the called form minimized" : ""));
                if (minimized) {
                    holdClickAtTitleButton(child.subWindow(), QStyle::SC_TitleBarMinButton);
                    Settle();
                    ASSERT_TRUE(child.subWindow()->isMinimized());
                }
                holdClickAtMenuBarButton(button);
                Settle();
                EXPECT_TRUE(parent->subWindow()->isMaximized());
                EXPECT_FALSE(parent->isUnloaded());
                EXPECT_FALSE(child.subWindow()->isMinimized());
                EXPECT_EQ(frame.mdiArea().activeSubWindow(), child.subWindow());
                EXPECT_EQ(frame.mdiArea().subWindowList(QMdiArea::StackingOrder).back(), child.subWindow());
                EXPECT_EQ(QApplication::focusWidget(), child.date);
                EXPECT_EQ(child.date->text(), QStringLiteral("32/13/2026"));
            }
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        child.closeForFrame();
    });
    parent->callForm([] { MenuChild::GXObjDsp(); });
    EXPECT_TRUE(ran);
    parent->closeForFrame();
}

// The buttons a maximized form shows in the menu bar are its window's frame, whichever form is
// active: while the box the person is in holds a text it refuses, a press on them handles the
// window when the box is that form's (its restore button puts it back, nothing said), and is
// refused as a press on another form's title bar would be when the box is of a form lying over it
// (the press lands nowhere, the box says its refusal once).
TEST_F(WaysOut, TheMenuBarButtonsAreTheFrameOfTheMaximizedFormTheyBelongTo) {
    for (const bool boxBeneath : {true, false}) {
        SCOPED_TRACE(boxBeneath ? "the box in the maximized form" : "the box in a form over it");
        MenuEntry* beneath = openMaximized<MenuEntry>();
        ASSERT_NE(beneath, nullptr);
        MenuChild* over = boxBeneath ? nullptr : shell::OpenForm<MenuChild>();
        ASSERT_TRUE(boxBeneath || (over && !over->subWindow()->isMaximized()));
        shell::DateBox* date = boxBeneath ? beneath->date : over->date;
        date->setFocus(Qt::TabFocusReason);
        Settle();
        date->selectAll();
        date->insert(QStringLiteral("32/13/2026"));
        tdb.dialogs().clear();
        holdClickAtMenuBarButton(QStyle::SC_MdiNormalButton);
        Settle();
        EXPECT_EQ(beneath->subWindow()->isMaximized(), !boxBeneath);
        EXPECT_EQ(frame.mdiArea().activeSubWindow(), boxBeneath ? beneath->subWindow() : over->subWindow());
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_EQ(date->text(), QStringLiteral("32/13/2026"));
        EXPECT_EQ(tdb.dialogs().texts(),
                  boxBeneath ? std::vector<std::string>{} : std::vector<std::string>{shell::DateBox::kInvalidDate});
        if (over)
            over->closeForFrame();
        beneath->closeForFrame();
    }
}

// A click on a form that waits for the form it called brings that one forward; the waiting form
// does not come over it, takes no focus, its window does not move under a drag of its title bar,
// and the called form's box says nothing again.
TEST_F(WaysOut, AClickOnAFormWaitingForItsChildBringsTheChildForward) {
    Entry* parent = shell::OpenForm<Entry>();
    ASSERT_NE(parent, nullptr);
    parent->subWindow()->move(0, 0);
    bool ran = false;
    SoonOn<Child>(kChildName, [&](Child& child) {
        ran = true;
        child.subWindow()->move(frame.mdiArea().viewport()->width() - child.subWindow()->width(),
                                frame.mdiArea().viewport()->height() - child.subWindow()->height());
        child.number->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        child.number->selectAll();
        child.number->insert(QStringLiteral("8.5"));
        tdb.dialogs().clear();
        QMdiSubWindow* sub = parent->subWindow();
        const QPoint title = sub->mapTo(&frame, QPoint(sub->width() / 4, 10));
        const struct {
            const char* what;
            QPoint at;
            QPoint releasedAt;
        } presses[] = {
            {"its title bar", title, title},
            {"a box", centreOf(parent->number), centreOf(parent->number)},
            {"its cancel button", centreOf(parent->cancel), centreOf(parent->cancel)},
            {"its title bar, dragged", title, title + QPoint(60, 40)},
        };
        for (const auto& p : presses) {
            SCOPED_TRACE(p.what);
            ASSERT_FALSE(child.subWindow()->geometry().contains(frame.mdiArea().viewport()->mapFrom(&frame, p.at)));
            QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, p.at);
            Settle();
            if (p.releasedAt != p.at) {
                QTest::mouseMove(frame.windowHandle(), p.releasedAt);
                Settle();
            }
            QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, p.releasedAt);
            Settle();
            EXPECT_EQ(frame.mdiArea().activeSubWindow(), child.subWindow());
            EXPECT_EQ(frame.mdiArea().subWindowList(QMdiArea::StackingOrder).back(), child.subWindow());
            EXPECT_EQ(QApplication::focusWidget(), child.number);
            EXPECT_FALSE(parent->isUnloaded());
            EXPECT_EQ(sub->pos(), QPoint(0, 0));
        }
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        child.closeForFrame();
    });
    parent->callForm([] { Child::GXObjDsp(); });
    EXPECT_TRUE(ran);
}

// A called form minimized to the bar at the bottom leaves the form waiting for it grey: a press on
// that form, or the keys that step through the windows, bring the called form back, forward, as
// it was before (a maximized one maximized, another at its own size even over a maximized waiting
// form), with the focus in the box it had.
TEST_F(WaysOut, AMinimizedChildComesBackAtAPressOnItsWaitingFormOrTheWindowKeys) {
    Entry* parent = shell::OpenForm<Entry>();
    ASSERT_NE(parent, nullptr);
    parent->subWindow()->move(0, 0);
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"a press on the waiting form", [&] { holdClick(parent->number); }},
        {"Ctrl+Tab", [&] { QTest::keyClick(frame.windowHandle(), Qt::Key_Tab, Qt::ControlModifier); }},
        {"Ctrl+Shift+Tab",
         [&] { QTest::keyClick(frame.windowHandle(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }},
    };
    // Each way with the called form maximized, with its waiting form maximized (the called one
    // comes back at its own size all the same), and with neither.
    for (const auto& [maximized, parentMaximized] : {std::pair{false, false}, {true, false}, {false, true}}) {
        if (parentMaximized)
            parent->subWindow()->showMaximized();
        for (const auto& [what, way] : ways) {
            SCOPED_TRACE(std::string(what) + (maximized ? ", maximized" : "") +
                         (parentMaximized ? ", its waiting form maximized" : ""));
            bool ran = false;
            SoonOn<Child>(kChildName, [&, way = way](Child& child) {
                ran = true;
                child.remindsOnLeave = true;
                child.other->setFocus(Qt::MouseFocusReason);
                Settle();
                typeKeys("X");
                QMdiSubWindow* sub = child.subWindow();
                const auto press = [&](QStyle::SubControl button) { holdClickAtTitleButton(sub, button); };
                if (maximized) {
                    press(QStyle::SC_TitleBarMaxButton);
                    ASSERT_TRUE(sub->isMaximized());
                }
                press(QStyle::SC_TitleBarMinButton);
                EXPECT_TRUE(sub->isMinimized());
                way();
                Settle();
                EXPECT_FALSE(sub->isMinimized());
                EXPECT_EQ(sub->isMaximized(), maximized);
                EXPECT_EQ(frame.mdiArea().activeSubWindow(), sub);
                EXPECT_TRUE(sub->windowState().testFlag(Qt::WindowActive)) << "drawn as the active window";
                EXPECT_EQ(frame.mdiArea().subWindowList(QMdiArea::StackingOrder).back(), sub);
                // Back in the box it was left in, without its rule: the keys typed go on there.
                EXPECT_EQ(QApplication::focusWidget(), child.other);
                typeKeys("Y");
                EXPECT_EQ(child.other->text(), QStringLiteral("XY"));
                EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
                child.closeForFrame();
            });
            parent->callForm([] { Child::GXObjDsp(); });
            EXPECT_TRUE(ran);
        }
        parent->subWindow()->showNormal();
    }
}

// A double click on a button that closes its form: the second press was meant for that form and
// presses nothing of the form it uncovered. A click made afterwards acts.
TEST_F(WaysOut, TheSecondPressOfADoubleClickThatClosedItsFormActsOnNothingBeneath) {
    Entry* parent = shell::OpenForm<Entry>();
    ASSERT_NE(parent, nullptr);
    const QPoint save = centreOf(parent->save);
    bool ran = false;
    SoonOn<Child>(kChildName, [&](Child& child) {
        ran = true;
        child.closesOnSave = true;
        child.subWindow()->move(child.subWindow()->pos() + save - centreOf(child.save));  // over the parent's
        Settle();
        QPointer<Child> form(&child);
        doubleClickAt(save);
        ASSERT_TRUE(form);
        EXPECT_EQ(child.saves, 1);
        EXPECT_TRUE(child.isUnloaded());
    });
    parent->callForm([] { Child::GXObjDsp(); });
    EXPECT_TRUE(ran);
    EXPECT_EQ(parent->saves, 0) << "the second press was the closed form's";
    holdClickAt(save);
    EXPECT_EQ(parent->saves, 1) << "a click of its own acts";
}

// A button acts at the release of its press, over the button: nothing while it is held down, and
// nothing at all when the hand drags off it first. So too after a right press moved the focus to
// it, and after a message said on leaving the box was closed by Enter with the button still held.
TEST_F(WaysOut, AButtonActsAtTheReleaseOverItOnly) {
    // The message as the program shows it, closed by Enter while the hand still holds the button.
    bool realBox = false;
    tdb.dialogs().onShow([&](const ScriptedDialogs::Shown& shown) {
        if (!std::exchange(realBox, false))
            return;
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        shell::QtDialogs().message(shown.text, shown.icon, shown.caption);
    });
    const struct {
        const char* what;
        bool rightPressFirst;
        bool message;
        bool dragOff;
    } cases[] = {
        {"after a right press", true, false, false},
        {"after a right press, dragged off", true, false, true},
        {"a message closed by Enter while held", false, true, false},
        {"a message closed by Enter while held, dragged off", false, true, true},
    };
    QWindow* window = frame.windowHandle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tdb.dialogs().clear();
        bool ran = false;
        SoonOn<Entry>(kEntryName, [&](Entry& f) {
            ran = true;
            f.remindsOnLeave = c.message;
            f.other->setFocus(Qt::TabFocusReason);
            Settle();
            const QPoint at = centreOf(f.save);
            const QPoint away = centreOf(f.other);
            if (c.rightPressFirst) {
                QTest::mousePress(window, Qt::RightButton, {}, at);
                Settle();
                QTest::mouseRelease(window, Qt::RightButton, {}, at);
                Settle();
                EXPECT_EQ(QApplication::focusWidget(), f.save);
            }
            realBox = c.message;
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            Settle();
            EXPECT_EQ(tdb.dialogs().texts(), c.message ? std::vector<std::string>{Entry::kReminder}
                                                       : std::vector<std::string>{});
            EXPECT_EQ(f.saves, 0) << "nothing acts while the button is held";
            if (c.dragOff) {
                QTest::mouseMove(window, away);
                Settle();
            }
            QTest::mouseRelease(window, Qt::LeftButton, {}, c.dragOff ? away : at);
            Settle();
            EXPECT_EQ(f.saves, c.dragOff ? 0 : 1);
            f.closeForFrame();
        });
        Entry::GXObjDsp();
        EXPECT_TRUE(ran);
    }
}

// A right press on a button from a box whose leave rule opened a form: once that form is closed,
// the press is over, and a left click of the button's own acts as any click does.
TEST_F(WaysOut, AClickActsAfterARightPressWhoseLeaveOpenedAForm) {
    QWindow* window = frame.windowHandle();
    bool ran = false;
    SoonOn<Entry>(kEntryName, [&](Entry& f) {
        ran = true;
        f.other->setFocus(Qt::TabFocusReason);
        Settle();
        f.opensOnLeave = true;
        bool opened = false;
        Soon([&opened] {
            if (FormBase* o = FormBase::loaded(QString::fromLatin1(kOpenedName))) {
                opened = true;
                o->requestClose();
            }
        });
        const QPoint at = centreOf(f.save);
        QTest::mousePress(window, Qt::RightButton, {}, at);
        Settle();
        QTest::mouseRelease(window, Qt::RightButton, {}, at);
        Settle();
        EXPECT_TRUE(opened);
        f.opensOnLeave = false;
        ASSERT_EQ(QApplication::focusWidget(), f.save);
        holdClickAt(at);
        EXPECT_EQ(f.saves, 1);
        f.closeForFrame();
    });
    Entry::GXObjDsp();
    EXPECT_TRUE(ran);
}

// A leave rule that moves the focus on gives way to the box the person pressed on, so what is
// typed next goes there; Tab takes the rule's move; a rule that sends the focus back to the box
// whose text it refuses wins over the press.
TEST_F(WaysOut, ALeaveRulesFocusMoveGivesWayToTheBoxPressedOn) {
    const struct {
        const char* what;
        const char* text;
        bool byPress;
        QWidget* (*focused)(Entry&);
        const char* typed;
    } cases[] = {
        {"a press on another box", "SI", true, [](Entry& f) -> QWidget* { return f.amount; }, "7"},
        {"Tab", "SI", false, [](Entry& f) -> QWidget* { return f.name; }, "ABC"},
        {"a press, the text refused", "NO", true, [](Entry& f) -> QWidget* { return f.other; }, "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        SoonOn<Entry>(kEntryName, [&](Entry& f) {
            ran = true;
            f.movesOnFromLeave = true;
            f.other->setFocus(Qt::TabFocusReason);
            Settle();
            typeKeys(c.text);
            if (c.byPress)
                holdClick(f.amount);
            else
                pressKey(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), c.focused(f));
            auto* box = qobject_cast<QLineEdit*>(c.focused(f));
            ASSERT_NE(box, nullptr);
            box->selectAll();
            typeKeys(c.typed);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
            f.closeForFrame();
        });
        Entry::GXObjDsp();
        EXPECT_TRUE(ran);
    }
}

// The menu bar comes with a form that has a menu and goes with one that has none: each window
// stays where it is on the screen. One so near the top that the bar takes its place stops at the
// area's edge meanwhile, and comes back exactly where it was.
TEST_F(WaysOut, AWindowKeepsItsPlaceWhenTheMenuBarComesAndGoes) {
    MenuEntry* withMenu = shell::OpenForm<MenuEntry>();
    ASSERT_NE(withMenu, nullptr);
    Entry* plain = shell::OpenForm<Entry>();
    ASSERT_NE(plain, nullptr);
    Settle();
    QMdiSubWindow* menuSub = withMenu->subWindow();
    QMdiSubWindow* plainSub = plain->subWindow();
    menuSub->move(0, 150);
    const auto onScreen = [&](const QMdiSubWindow* sub) { return sub->mapTo(&frame, QPoint(0, 0)); };
    for (const int top : {200, 10}) {
        SCOPED_TRACE(top);
        plainSub->move(frame.mdiArea().viewport()->width() - plainSub->width(), top);
        Settle();
        ASSERT_FALSE(frame.menuBar()->isVisible());
        const QPoint plainAt = onScreen(plainSub);
        const QPoint menuAt = onScreen(menuSub);
        for (int round = 0; round < 2; ++round) {
            holdClickAt(menuSub->mapTo(&frame, QPoint(40, 10)));  // its title bar
            Settle();
            ASSERT_TRUE(frame.menuBar()->isVisible());
            ASSERT_GT(frame.menuBar()->height(), 10) << "the bar takes room";
            EXPECT_EQ(onScreen(menuSub), menuAt);
            if (top == 200)
                EXPECT_EQ(onScreen(plainSub), plainAt);
            else
                EXPECT_EQ(plainSub->y(), 0) << "its title bar stays in reach";
            holdClickAt(plainSub->mapTo(&frame, QPoint(plainSub->width() / 2, 10)));
            Settle();
            ASSERT_FALSE(frame.menuBar()->isVisible());
            EXPECT_EQ(onScreen(plainSub), plainAt);
            EXPECT_EQ(onScreen(menuSub), menuAt);
        }
    }
}

}  // namespace
}  // namespace tarvi::test

