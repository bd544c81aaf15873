// "Ventana" → "Cascada" and "Ordenar Iconos" chosen with the keyboard from the frame's menu bar, as
// the window system delivers the keys, while a maximized form waits behind the forms it called and
// the box the person is in holds a text it refuses. Runs on a real X display with xdotool:
//   DISPLAY=:N QT_QPA_PLATFORM=xcb build/tests/tests_shell --gtest_filter='WindowMenuUnderX.*'
#include "support/DatedForm.h"
#include "support/ShellFixture.h"
#include "support/UnderX.h"

#include "shell/Boxes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace tarvi::test {
namespace {

constexpr char kRegisterName[] = "WREGISTRO";
constexpr char kEditorName[] = "WEDITORA";
constexpr char kEntryName[] = "WCARGA";
using Register = DatedForm<kRegisterName>;
using Editor = DatedForm<kEditorName>;
using Entry = DatedForm<kEntryName>;

using WindowMenuUnderX = ShellTest;

TEST_F(WindowMenuUnderX, CascadeAndArrangeLeaveTheWaitingFormsBehindAndTheBoxAsTyped) {
    if (!RealXWithXdotool())
        GTEST_SKIP() << "needs an X display and xdotool";
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // "Ven&tana", then "&Cascada" or "Ordenar &Iconos".
    for (const char* letter : {"c", "i"}) {
        SCOPED_TRACE(letter);
        Register* reg = shell::OpenForm<Register>();
        ASSERT_NE(reg, nullptr);
        reg->subWindow()->showMaximized();
        Wait(200);
        bool ran = false;
        Soon([&] {
            auto* editor = static_cast<Editor*>(shell::FormBase::loaded(QString::fromLatin1(kEditorName)));
            ASSERT_NE(editor, nullptr);
            Soon([&, editor] {
                auto* entry = static_cast<Entry*>(shell::FormBase::loaded(QString::fromLatin1(kEntryName)));
                ASSERT_NE(entry, nullptr);
                ran = true;
                Wait(200);
                entry->date->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(RunXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                                        QStringLiteral("32/13/202")}));
                Wait(300);
                ASSERT_EQ(entry->date->text(), QStringLiteral("32/13/202"));
                tdb.dialogs().clear();
                ASSERT_TRUE(RunXdotool({QStringLiteral("key"), QStringLiteral("alt+t")}));
                Wait(300);
                ASSERT_TRUE(RunXdotool({QStringLiteral("key"), QString::fromLatin1(letter)}));
                Wait(500);

                EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
                EXPECT_EQ(frame.mdiArea().activeSubWindow(), entry->subWindow());
                const auto list = frame.mdiArea().subWindowList(QMdiArea::StackingOrder);
                EXPECT_EQ(std::vector<QMdiSubWindow*>(list.begin(), list.end()),
                          (std::vector<QMdiSubWindow*>{reg->subWindow(), editor->subWindow(), entry->subWindow()}));
                EXPECT_EQ(QApplication::focusWidget(), entry->date);
                ASSERT_TRUE(RunXdotool({QStringLiteral("type"), QStringLiteral("6")}));
                Wait(300);
                EXPECT_EQ(entry->date->text(), QStringLiteral("32/13/2026"));
                entry->closeForFrame();
            });
            editor->callForm([] { Entry::GXObjDsp(); });
            editor->closeForFrame();
        });
        reg->callForm([] { Editor::GXObjDsp(); });
        EXPECT_TRUE(ran);
        reg->closeForFrame();
        Wait(200);
    }
}

}  // namespace
}  // namespace tarvi::test
