// "Ventana" → "Cascada" and "Ordenar Iconos": the frame lays the windows out and nothing else. A
// maximized form waiting behind the forms it called stays behind them, and the box the person is
// in keeps the focus, its text (a text it refuses included, not said) and its cursor.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace tarvi::test {
namespace {

using shell::FormBase;

// A waiting form with the standard menu and a date box whose leave rule is counted.
template <const char* Name>
class DatedForm : public FormBase {
public:
    static constexpr const char* kName = Name;
    DatedForm() : FormBase(kName, QStringLiteral("Fecha")) {
        auto* layout = new QVBoxLayout(this);
        date = new shell::DateBox(QStringLiteral("edtFecha"));
        layout->addWidget(date);
    }
    static void GXObjDsp() {
        shell::WaitingEntry<DatedForm> f;
        if (f)
            f.run();
    }
    shell::DateBox* date;
    int leaves = 0;

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == date && shell::RunsLeaveRule(watched, event))
            ++leaves;
        return FormBase::eventFilter(watched, event);
    }
};

constexpr char kRegisterName[] = "WREGISTRO";
constexpr char kEditorName[] = "WEDITORA";
constexpr char kEntryName[] = "WCARGA";
using Register = DatedForm<kRegisterName>;
using Editor = DatedForm<kEditorName>;
using Entry = DatedForm<kEntryName>;

class WindowArrangement : public ShellTest {
protected:
    // Where each window lies, from the bottom up.
    std::vector<QMdiSubWindow*> stacking() {
        const auto list = frame.mdiArea().subWindowList(QMdiArea::StackingOrder);
        return {list.begin(), list.end()};
    }
};

// The register maximized, waiting for the deed editor, which waits for the entry whose date box
// holds "32/13/202" as typed: the window command lays the windows out and the person goes on
// typing where they were.
TEST_F(WindowArrangement, AMaximizedWaitingFormStaysBehindItsChildrenAndTheBoxTypedInIsNotLeft) {
    for (const char* command : {"Gx_cascade", "Gx_arrange"}) {
        SCOPED_TRACE(command);
        Register* reg = shell::OpenForm<Register>();
        ASSERT_NE(reg, nullptr);
        reg->subWindow()->showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(reg->subWindow()->isMaximized());
        bool ran = false;
        Soon([&] {
            auto* editor = static_cast<Editor*>(FormBase::loaded(QString::fromLatin1(kEditorName)));
            ASSERT_NE(editor, nullptr);
            Soon([&, editor] {
                auto* entry = static_cast<Entry*>(FormBase::loaded(QString::fromLatin1(kEntryName)));
                ASSERT_NE(entry, nullptr);
                ran = true;
                entry->date->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                typeKeys("32/13/202");
                ASSERT_EQ(entry->date->text(), QStringLiteral("32/13/202"));
                tdb.dialogs().clear();
                QAction* action = frame.menus().actionById(QString::fromLatin1(command));
                ASSERT_NE(action, nullptr);
                action->trigger();
                for (int i = 0; i < 5; ++i)
                    QApplication::processEvents();

                EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{}) << "no box was left";
                EXPECT_EQ(entry->leaves, 0);
                EXPECT_EQ(frame.mdiArea().activeSubWindow(), entry->subWindow());
                const auto order = stacking();
                ASSERT_EQ(order.size(), 3u);
                EXPECT_EQ(order, (std::vector<QMdiSubWindow*>{reg->subWindow(), editor->subWindow(),
                                                               entry->subWindow()}));
                ASSERT_EQ(QApplication::focusWidget(), entry->date);
                typeKeys("6");
                EXPECT_EQ(entry->date->text(), QStringLiteral("32/13/2026"));
                entry->closeForFrame();
            });
            editor->callForm([] { Entry::GXObjDsp(); });
            editor->closeForFrame();
        });
        reg->callForm([] { Editor::GXObjDsp(); });
        EXPECT_TRUE(ran);
        reg->closeForFrame();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace tarvi::test
