// The waiting entry, the marks, the command router and the frame's unwinding of nested waits.
#include "support/ShellFixture.h"

#include "shell/StdMenu.h"

#include <QLineEdit>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QAction>

#include <vector>

namespace tarvi::test {
namespace {

using shell::FormBase;
using shell::MenuKind;

// A list form that does not wait and calls others.
class Caller : public FormBase {
public:
    // Each Caller gets the same name, "WCALLER", so the two that are opened in
    // ArrangeTilesChildWindowsOneUnderTheOther would be told apart only by their windows; the
    // tests here open at most one Caller.
    static constexpr const char* kName = "WCALLER";
    Caller() : FormBase(kName) {}
    // Counts calls to reloadGrids. WaitingEntryDisablesCallerAndWritesParametersBack expects it to
    // rise once the called form returns, and the router test expects Gx_refresh to raise it by
    // exactly one.
    int refreshes = 0;

protected:
    void reloadGrids() override { ++refreshes; }
};

// A picker with one parameter and the standard menu with two own items.
class Picker : public FormBase {
public:
    static constexpr const char* kName = "WPICKER";
    Picker() : FormBase(kName) {}
    int value = 0;
    std::vector<std::string> commands;
    // If WaitingEntry tests false, the entry returns at once and leaves v as it was. The first
    // test relies on this for a second call made while a Picker is already open. Otherwise v is
    // copied into the form and run() waits until the form closes. v is written back only when
    // run() returns true, so a frame close that unwinds the wait leaves v as it was passed in.
    static void GXObjDsp(int& v) {
        shell::WaitingEntry<Picker> f;
        if (!f)
            return;
        f->value = v;
        if (!f.run())
            return;
        v = f->value;
    }

protected:
    MenuKind menuKind() const override { return MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override {
        return {{"Uno", "Own_one"}, {"Dos", "Own_two"}};
    }
    // Records every id it is offered but claims only those starting with "Own_". The test
    // therefore sees exactly the own item it triggered, and ids like "Gx_toolbar" fall through to
    // the frame's standard handling.
    bool ownCommand(const QString& id) override {
        commands.push_back(id.toStdString());
        return id.startsWith("Own_");
    }
};

class Inner : public FormBase {
public:
    static constexpr const char* kName = "WINNER";
    Inner() : FormBase(kName) {}
    std::string text;
    // Follows the same entry pattern as Picker::GXObjDsp: the text goes in before run() and comes
    // back only if run() returns true. FrameCloseUnwindsTwoNestedWaits checks that t stays "a".
    static void GXObjDsp(std::string& t) {
        shell::WaitingEntry<Inner> f;
        if (!f)
            return;
        f->text = t;
        if (!f.run())
            return;
        t = f->text;
    }
};

class Thrower : public FormBase {
public:
    static constexpr const char* kName = "WTHROWER";
    Thrower() : FormBase(kName) {}
    // Throws for every command it is offered. RouterShowsAnExceptionOfACommand expects the router
    // to catch the exception and show its what() text as the only dialog.
    bool GXDspMnu(const QString&) override { throw std::runtime_error("fallo del comando"); }
};

class Editor : public FormBase {
public:
    static constexpr const char* kName = "WEDITOR";
    Editor() : FormBase(kName) {
        box = new QLineEdit(this);
        button = new QPushButton("x", this);
        // The button is moved 40 pixels down so it does not cover the line edit. The clipboard
        // test moves focus between the two widgets.
        button->move(0, 40);
    }
    QLineEdit* box;
    QPushButton* button;
};

class Other : public FormBase {
public:
    static constexpr const char* kName = "WOTHER";
    Other() : FormBase(kName) {}
};

// A list form with the standard menu and one own item, that does not wait.
class Lister : public FormBase {
public:
    static constexpr const char* kName = "WLISTER";
    Lister() : FormBase(kName) {}

protected:
    MenuKind menuKind() const override { return MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override { return {{"Tres", "Own_three"}}; }
};

using WorkPanel = ShellTest;

TEST_F(WorkPanel, WaitingEntryDisablesCallerAndWritesParametersBack) {
    Caller* caller = shell::OpenForm<Caller>();
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(env.openObjects(), 1);
    const int refreshesBefore = caller->refreshes;
    int v = 5;
    bool sawInside = false;
    // Soon runs this body while callForm below is still waiting inside Picker's run(). That is the
    // only point where the open picker, the disabled caller and the count of two open objects can
    // be observed.
    Soon([&] {
        auto* picker = static_cast<Picker*>(FormBase::loaded("WPICKER"));
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->isOpen());
        EXPECT_EQ(picker->value, 5);
        EXPECT_FALSE(caller->isEnabled());
        EXPECT_EQ(env.openObjects(), 2);
        // Second entry while open: returns at once, changes nothing.
        int other = 99;
        Picker::GXObjDsp(other);
        EXPECT_EQ(other, 99);
        // The caller waits for it: its close is refused.
        EXPECT_FALSE(caller->requestClose());
        EXPECT_FALSE(caller->isUnloaded());
        picker->value = 42;
        sawInside = true;
        // Closing the picker ends its run() with true, so GXObjDsp writes 42 back into v before
        // callForm returns.
        EXPECT_TRUE(picker->requestClose());
    });
    caller->callForm([&] { Picker::GXObjDsp(v); });
    EXPECT_TRUE(sawInside);
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(caller->isEnabled());
    // The count goes 1 with the caller alone, 2 while the picker is open, 1 after it closes, and 0
    // once the caller's own close is accepted.
    EXPECT_EQ(env.openObjects(), 1);
    EXPECT_GT(caller->refreshes, refreshesBefore) << "the caller reloads after the called form returns";
    EXPECT_TRUE(caller->requestClose());
    EXPECT_EQ(env.openObjects(), 0);
    EXPECT_TRUE(env.lastObjectClosed());
}

TEST_F(WorkPanel, FrameCloseUnwindsTwoNestedWaits) {
    Caller* caller = shell::OpenForm<Caller>();
    int v = 1;
    std::string t = "a";
    bool innerRan = false;
    // Two nested waits: the outer Soon runs inside Picker's wait, the inner one inside Inner's
    // wait. frame.close() is called from the innermost level.
    Soon([&] {
        auto* picker = FormBase::loaded("WPICKER");
        ASSERT_NE(picker, nullptr);
        Soon([&] {
            ASSERT_NE(FormBase::loaded("WINNER"), nullptr);
            EXPECT_FALSE(picker->isEnabled());
            innerRan = true;
            // Closing the frame from the innermost wait has to unwind Inner's run() and then
            // Picker's run(), both without writing back. After that every form is unloaded and no
            // object stays open.
            frame.close();
        });
        picker->callForm([&] { Inner::GXObjDsp(t); });
    });
    caller->callForm([&] { Picker::GXObjDsp(v); });
    EXPECT_TRUE(innerRan);
    EXPECT_TRUE(frame.closing());
    EXPECT_EQ(FormBase::allLoaded().size(), 0u);
    EXPECT_EQ(env.openObjects(), 0);
    EXPECT_EQ(t, "a");
    EXPECT_EQ(v, 1);
}

TEST_F(WorkPanel, EventsDoNotNestAndACloseAskedUnloadsAfterTheEvent) {
    Caller* caller = shell::OpenForm<Caller>();
    QPointer<Caller> guard(caller);
    int runs = 0;
    // A runEvent issued inside another one returns false and does not run its body, so runs stays
    // 1. askClose inside the event only marks the close; the unload happens once the outer event
    // has finished.
    caller->runEvent([&] {
        ++runs;
        EXPECT_FALSE(caller->runEvent([&] { ++runs; }));
        caller->askClose();
        EXPECT_FALSE(caller->isUnloaded());
    });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(caller->isUnloaded());
}

TEST_F(WorkPanel, RouterSendsGxIdsToStandardActionsAndOthersToTheActiveForm) {
    Caller* caller = shell::OpenForm<Caller>();
    ASSERT_EQ(frame.activeForm(), caller);
    // A form without a menu cannot take its own commands.
    frame.routeCommand("Id_something");
    ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
    EXPECT_EQ(tdb.dialogs().shown()[0].text, "Opcion no disponible");
    EXPECT_EQ(tdb.dialogs().shown()[0].icon, BoxIcon::None);
    tdb.dialogs().clear();
    // "gx" in any case is a standard action: the refresh reaches GXMoveMnu(4).
    const int before = caller->refreshes;
    // Neither mixed-case id raises a dialog. Only the exact "Gx_refresh" reaches the refresh, so
    // the counter grows by exactly one across both calls.
    frame.routeCommand("gX_refresh");
    frame.routeCommand("Gx_refresh");
    EXPECT_EQ(caller->refreshes, before + 1) << "only the exact id is a standard action";
    EXPECT_TRUE(tdb.dialogs().texts().empty());
}

TEST_F(WorkPanel, RouterShowsAnExceptionOfACommand) {
    shell::OpenForm<Thrower>();
    frame.routeCommand("Id_x");
    ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
    EXPECT_EQ(tdb.dialogs().texts()[0], "fallo del comando");
}

TEST_F(WorkPanel, CommandWithoutActiveFormShowsNothing) {
    // With no form open, neither an own id nor a standard one shows anything.
    frame.routeCommand("Id_something");
    frame.routeCommand("Gx_next");
    EXPECT_TRUE(tdb.dialogs().shown().empty());
}

TEST_F(WorkPanel, StandardMenuWithOwnItemsUnderAcciones) {
    int v = 0;
    Soon([&] {
        auto* picker = static_cast<Picker*>(FormBase::loaded("WPICKER"));
        ASSERT_NE(picker, nullptr);
        auto& menus = frame.menus();
        EXPECT_EQ(menus.built(), "GXDefMenu");
        // The picker's two own items follow the standard entries at positions 33 and 34, which
        // makes the total 34. They are also placed under the "Gx_actions" popup.
        EXPECT_EQ(menus.itemCount(), 34);
        ASSERT_NE(menus.action(33), nullptr);
        EXPECT_EQ(menus.action(33)->text(), "Uno");
        EXPECT_EQ(menus.action(34)->data().toString(), "Own_two");
        EXPECT_TRUE(menus.popupById("Gx_actions")->actions().contains(menus.action(33)));
        EXPECT_TRUE(menus.isChecked("Gx_statusbar"));
        EXPECT_FALSE(menus.isChecked("Gx_toolbar"));
        EXPECT_TRUE(frame.menuBar()->isVisible());
        // Own command, then a standard one through the same path.
        menus.action(33)->trigger();
        EXPECT_EQ(picker->commands, std::vector<std::string>{"Own_one"});
        frame.routeCommand("Gx_toolbar");
        EXPECT_TRUE(frame.toolbar().isVisible());
        EXPECT_TRUE(menus.isChecked("Gx_toolbar"));
        EXPECT_NE(frame.tools().actionByKey("Gx_refresh"), nullptr);
        frame.routeCommand("Gx_toolbar");
        EXPECT_FALSE(frame.toolbar().isVisible());
        // Closing the picker lets Picker::GXObjDsp below return; afterwards no WPICKER is loaded.
        frame.routeCommand("Gx_close");
    });
    // The picker is opened here with no calling form, so the Soon body above runs inside its wait.
    Picker::GXObjDsp(v);
    EXPECT_EQ(FormBase::loaded("WPICKER"), nullptr);
}

TEST_F(WorkPanel, SwitchingBetweenMenuFormsReplacesOnlyTheAccionesItems) {
    Lister* lister = shell::OpenForm<Lister>();
    auto& menus = frame.menus();
    // The pointer to the close action is kept so identity can be compared later. If the standard
    // entries were rebuilt on a form switch, the pointer would differ.
    QAction* close = menus.actionById("Gx_close");
    frame.routeCommand("Gx_toolbar");  // a check mark the standard menu keeps
    int v = 0;
    Soon([&] {
        EXPECT_EQ(menus.actionById("Gx_close"), close) << "the standard entries are not rebuilt";
        EXPECT_TRUE(menus.isChecked("Gx_toolbar"));
        // While the picker is active, the lister's Own_three is removed and the picker's two items
        // take positions 33 and 34.
        EXPECT_EQ(menus.actionById("Own_three"), nullptr);
        ASSERT_NE(menus.action(34), nullptr);
        EXPECT_EQ(menus.action(34)->text(), "Dos");
        FormBase* picker = FormBase::loaded("WPICKER");
        ASSERT_NE(picker, nullptr);
        picker->requestClose();
    });
    lister->callForm([&] { Picker::GXObjDsp(v); });
    // Back on the list: its own item again, the picker's gone.
    EXPECT_EQ(menus.actionById("Gx_close"), close);
    // Once the lister is active again there are 33 items, with its single own item "Tres" at 33
    // and nothing at 34.
    EXPECT_EQ(menus.itemCount(), 33);
    ASSERT_NE(menus.action(33), nullptr);
    EXPECT_EQ(menus.action(33)->text(), "Tres");
    EXPECT_EQ(menus.action(34), nullptr);
}

TEST_F(WorkPanel, ClipboardCommandsOnlyOnTextBoxes) {
    Editor* e = shell::OpenForm<Editor>();
    e->box->setText("hola mundo");
    e->box->setFocus();
    e->box->setSelection(0, 4);
    // Cutting the selected "hola" leaves " mundo". Select-all then selects that remainder, and
    // paste replaces it with the cut text.
    frame.routeCommand("Gx_cut");
    EXPECT_EQ(e->box->text(), " mundo");
    frame.routeCommand("Gx_selectall");
    EXPECT_EQ(e->box->selectedText(), " mundo");
    frame.routeCommand("Gx_paste");
    EXPECT_EQ(e->box->text(), "hola");
    e->button->setFocus();
    // With focus on the button, which is not a text box, Gx_delete does not touch the line edit's
    // text.
    frame.routeCommand("Gx_delete");
    EXPECT_EQ(e->box->text(), "hola");
}

TEST_F(WorkPanel, ArrangeTilesChildWindowsOneUnderTheOther) {
    shell::OpenForm<Caller>();
    shell::OpenForm<Other>();
    // Gx_arrange stacks the two child windows one under the other: each is as wide as the
    // viewport, both share an x position, and their y positions differ.
    frame.routeCommand("Gx_arrange");
    auto windows = frame.mdiArea().subWindowList();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->width(), frame.mdiArea().viewport()->width());
    EXPECT_EQ(windows[0]->x(), windows[1]->x());
    EXPECT_NE(windows[0]->y(), windows[1]->y());
}

}  // namespace
}  // namespace tarvi::test
