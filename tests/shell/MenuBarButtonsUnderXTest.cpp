// The buttons a maximized form shows in the frame's menu bar, pressed by the window system itself:
// a maximized form waiting for the form it called is neither put back nor minimized under it.
// Runs on a real X display with xdotool moving and pressing the mouse, and is skipped elsewhere:
//   DISPLAY=:N QT_QPA_PLATFORM=xcb build/tests/tests_shell --gtest_filter='MenuBarButtonsUnderX.*'
#include "support/DatedForm.h"
#include "support/ShellFixture.h"
#include "support/UnderX.h"

#include "shell/Boxes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyleOptionComplex>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace tarvi::test {
namespace {

constexpr char kParentName[] = "WMAXIMIZADA";
constexpr char kChildName[] = "WLLAMADA";
using Parent = DatedForm<kParentName>;
using Child = DatedForm<kChildName>;

class MenuBarButtonsUnderX : public ShellTest {
protected:
    // A press and release of the left button by the window system on `button` of the buttons in
    // the menu bar, the hand coming to it first.
    void pressMenuBarButton(QStyle::SubControl button) {
        QWidget* controls = frame.menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_NE(controls, nullptr) << "no window buttons in the menu bar";
        QStyleOptionComplex opt;
        opt.initFrom(controls);
        opt.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
        const QPoint at = controls->mapToGlobal(
            controls->style()->subControlRect(QStyle::CC_MdiControls, &opt, button, controls).center());
        ASSERT_TRUE(RunXdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
        Wait(200);
        ASSERT_TRUE(RunXdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        Wait(200);
        ASSERT_TRUE(RunXdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        Wait(400);
    }
};

TEST_F(MenuBarButtonsUnderX, AMaximizedFormWaitingForItsChildIsNeitherPutBackNorMinimizedUnderIt) {
    if (!RealXWithXdotool())
        GTEST_SKIP() << "needs an X display and xdotool";
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    Parent* parent = shell::OpenForm<Parent>();
    ASSERT_NE(parent, nullptr);
    parent->subWindow()->showMaximized();
    Wait(200);
    ASSERT_TRUE(parent->subWindow()->isMaximized());
    bool ran = false;
    Soon([&] {
        auto* called = static_cast<Child*>(shell::FormBase::loaded(QString::fromLatin1(kChildName)));
        ASSERT_NE(called, nullptr);
        Child& child = *called;
        ran = true;
        Wait(200);
        child.date->setFocus(Qt::TabFocusReason);
        child.date->selectAll();
        child.date->insert(QStringLiteral("32/13/2026"));
        tdb.dialogs().clear();
        for (const QStyle::SubControl button : {QStyle::SC_MdiNormalButton, QStyle::SC_MdiMinButton}) {
            SCOPED_TRACE(button);
            pressMenuBarButton(button);
            EXPECT_TRUE(parent->subWindow()->isMaximized());
            EXPECT_EQ(frame.mdiArea().activeSubWindow(), child.subWindow());
            EXPECT_EQ(QApplication::focusWidget(), child.date);
            EXPECT_EQ(child.date->text(), QStringLiteral("32/13/2026"));
        }
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        child.closeForFrame();
    });
    parent->callForm([] { Child::GXObjDsp(); });
    EXPECT_TRUE(ran);
    parent->closeForFrame();
}

}  // namespace
}  // namespace tarvi::test
