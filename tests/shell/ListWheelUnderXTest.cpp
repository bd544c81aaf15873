// The wheel over a list the person is not in, turned by the window system itself. Only a real
// turn (one the window system delivers) hands the focus to a list that takes it by the wheel, so
// this runs on a real X display with xdotool turning the wheel, and is skipped elsewhere:
//   DISPLAY=:N QT_QPA_PLATFORM=xcb build/tests/tests_shell --gtest_filter='ListWheelUnderX.*'
#include "shell/ListWheel.h"

#include "support/UnderX.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace tarvi::shell {
namespace {

using test::RealXWithXdotool;
using test::RunXdotool;

TEST(ListWheelUnderX, ARealTurnOverAListThePersonIsNotInTakesNeitherTheFocusNorAChoice) {
    if (!RealXWithXdotool())
        GTEST_SKIP() << "needs an X display and xdotool";
    KeepTheWheelToTheListInUse();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* inUse = new QComboBox;
    auto* resting = new QComboBox;
    for (QComboBox* list : {inUse, resting}) {
        list->addItems({QStringLiteral("Pantalla"), QStringLiteral("Impresora"), QStringLiteral("Archivo")});
        layout->addWidget(list);
    }
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    inUse->setFocus(Qt::TabFocusReason);
    QTest::qWait(100);
    ASSERT_TRUE(inUse->hasFocus());
    const QPoint at = resting->mapToGlobal(resting->rect().center());
    ASSERT_TRUE(RunXdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
    QTest::qWait(200);
    ASSERT_TRUE(RunXdotool({QStringLiteral("click"), QStringLiteral("5")}));  // a turn toward the person
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 500)
        QTest::qWait(50);
    EXPECT_FALSE(resting->hasFocus());
    EXPECT_EQ(resting->currentIndex(), 0);
    EXPECT_TRUE(inUse->hasFocus());
    // The list the person is in takes the same turn as a choice.
    const QPoint inUseAt = inUse->mapToGlobal(inUse->rect().center());
    ASSERT_TRUE(RunXdotool({QStringLiteral("mousemove"), QString::number(inUseAt.x()), QString::number(inUseAt.y())}));
    QTest::qWait(200);
    ASSERT_TRUE(RunXdotool({QStringLiteral("click"), QStringLiteral("5")}));
    waited.restart();
    while (waited.elapsed() < 500)
        QTest::qWait(50);
    EXPECT_EQ(inUse->currentIndex(), 1);
}

}  // namespace
}  // namespace tarvi::shell
