// The calculator and the calendar of a box under a real hand: opened by the right button, a value
// put with the mouse or the keyboard, then a key typed in the box, all delivered by the window
// system. The box given back holds the value put, selected whole: the key replaces it. Runs on a
// real X display:
//   DISPLAY=:N QT_QPA_PLATFORM=xcb build/tests/tests_shell --gtest_filter='PopupsUnderX.*'
#include "support/ShellFixture.h"
#include "support/UnderX.h"

#include "shell/Boxes.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

namespace tarvi::test {
namespace {

class PopupForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WEMERGENTES";
    PopupForm() : FormBase(kName, QStringLiteral("Emergentes")) {
        auto* l = new QVBoxLayout(this);
        date = new shell::DateBox(QStringLiteral("edtFecha"), this);
        amount = new shell::NumberBox(QStringLiteral("edtImporte"), 8, 2, "#####0.00", this);
        l->addWidget(date);
        l->addWidget(amount);
    }
    shell::DateBox* date;
    shell::NumberBox* amount;
};

using PopupsUnderX = ShellTest;

TEST_F(PopupsUnderX, AValuePutByTheCalculatorOrTheCalendarIsReplacedByTheNextKey) {
    if (!RealXWithXdotool())
        GTEST_SKIP() << "needs an X display and xdotool";
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    auto* f = shell::OpenForm<PopupForm>();
    ASSERT_NE(f, nullptr);
    f->date->setValue(Date(2024, 4, 9));
    f->amount->setValue(Money::fromUnits(10));
    Wait(200);
    // The calendar opens on the box's date: a click on it takes it.
    const auto dayShown = [f]() -> QStringList {
        auto* days = f->date->calendar() ? f->date->calendar()->findChild<QTableView*>() : nullptr;
        if (!days)
            return {QStringLiteral("key"), QStringLiteral("Escape")};
        const QPoint at = days->viewport()->mapToGlobal(days->visualRect(days->currentIndex()).center());
        return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                QStringLiteral("1")};
    };
    struct Case {
        const char* name;
        QLineEdit* box;
        std::vector<std::function<QStringList()>> pick;  // xdotool steps once the pop-up is open
        const char* put;
    };
    const auto step = [](QStringList s) { return [s] { return s; }; };
    const Case cases[] = {
        {"calculator", f->amount,
         {step({QStringLiteral("key"), QStringLiteral("ctrl+a")}), step({QStringLiteral("type"), QStringLiteral("150")}),
          step({QStringLiteral("key"), QStringLiteral("Return")})},
         "150.00"},
        {"calendar", f->date, {dayShown}, "09/04/2024"},
        // The arrows move the day from the one it opens on; Enter takes it.
        {"calendar by keys", f->date,
         {step({QStringLiteral("key"), QStringLiteral("Right")}), step({QStringLiteral("key"), QStringLiteral("Down")}),
          step({QStringLiteral("key"), QStringLiteral("Return")})},
         "17/04/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setFocus(Qt::TabFocusReason);
        Wait(100);
        const QPoint at = c.box->mapToGlobal(c.box->rect().center());
        ASSERT_TRUE(RunXdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
        Wait(100);
        ASSERT_TRUE(RunXdotool({QStringLiteral("click"), QStringLiteral("3")}));
        Wait(400);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "no pop-up opened";
        for (const auto& next : c.pick) {
            ASSERT_TRUE(RunXdotool(next()));
            Wait(200);
        }
        Wait(300);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.put));
        ASSERT_TRUE(RunXdotool({QStringLiteral("type"), QStringLiteral("2")}));
        Wait(300);
        EXPECT_EQ(c.box->text(), QStringLiteral("2"));
    }
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
    f->closeForFrame();
}

}  // namespace
}  // namespace tarvi::test
