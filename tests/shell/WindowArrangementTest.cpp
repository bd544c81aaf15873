// "Ventana" → "Cascada" and "Ordenar Iconos": the frame lays the windows out and nothing else. A
// maximized form waiting behind the forms it called stays behind them, and the box the person is
// in keeps the focus, its text (a text it refuses included, not said) and its cursor; each window
// comes back from a cascade at the size it opened at.
#include "support/DatedForm.h"
#include "support/ShellFixture.h"

#include "shell/Boxes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace tarvi::test {
namespace {

using shell::FormBase;

// A form that opens nearly as large as the frame's area.
template <const char* Name>
class LargeForm : public DatedForm<Name> {
public:
    LargeForm() { this->setDesignedSize(17000, 10500); }
};

constexpr char kRegisterName[] = "WREGISTRO";
constexpr char kEditorName[] = "WEDITORA";
constexpr char kEntryName[] = "WCARGA";
using Register = DatedForm<kRegisterName>;
using Editor = DatedForm<kEditorName>;
using Entry = DatedForm<kEntryName>;
constexpr char kLargeName[] = "WGRANDE";
constexpr char kLargerName[] = "WMAYOR";
using Large = LargeForm<kLargeName>;
using Larger = LargeForm<kLargerName>;

// A form of tall buttons, as the main window's: more than a strip of "Ordenar Iconos" holds.
constexpr char kButtonsName[] = "WBOTONES";
class ButtonsForm : public DatedForm<kButtonsName> {
public:
    ButtonsForm() {
        for (int i = 0; i < 6; ++i) {
            auto* b = new QPushButton(QStringLiteral("Botón %1").arg(i), this);
            b->setMinimumSize(220, 40);
            layout()->addWidget(b);
            buttons.push_back(b);
        }
    }
    std::vector<QPushButton*> buttons;
};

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

// "Cascada" gives each window the size it opened at: after "Ordenar Iconos" left them strips, after
// one was maximized, and for windows that open nearly as large as the area (which stop where their
// far side meets its edge).
TEST_F(WindowArrangement, CascadeGivesEachWindowTheSizeItOpenedAtWholeInsideTheFrame) {
    struct Case {
        const char* name;
        void (*before)(shell::Frame&, std::vector<QMdiSubWindow*>&);
        bool large;  // the windows open nearly as large as the area
    };
    const Case cases[] = {
        {"after Ordenar Iconos", [](shell::Frame& f, std::vector<QMdiSubWindow*>&) {
             f.routeCommand("Gx_arrange");
         }, false},
        {"one of them maximized", [](shell::Frame&, std::vector<QMdiSubWindow*>& w) {
             w[1]->showMaximized();
         }, false},
        {"nearly as large as the area", [](shell::Frame&, std::vector<QMdiSubWindow*>&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormBase* first = c.large ? static_cast<FormBase*>(shell::OpenForm<Large>()) : shell::OpenForm<Register>();
        FormBase* second = c.large ? static_cast<FormBase*>(shell::OpenForm<Larger>()) : shell::OpenForm<Editor>();
        ASSERT_TRUE(first && second);
        QApplication::processEvents();  // the menu bar the forms show takes its room
        std::vector<QMdiSubWindow*> windows{first->subWindow(), second->subWindow()};
        std::vector<QSize> opened;
        for (QMdiSubWindow* w : windows)
            opened.push_back(w->size());
        if (c.large) {
            ASSERT_GT(opened[0].height() + 40, frame.mdiArea().viewport()->height()) << "not large enough to try";
        }
        c.before(frame, windows);
        QApplication::processEvents();
        frame.routeCommand("Gx_cascade");
        QApplication::processEvents();
        const QRect area = frame.mdiArea().viewport()->rect();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            SCOPED_TRACE(windows[i]->objectName().toStdString());
            EXPECT_FALSE(windows[i]->isMaximized());
            EXPECT_EQ(windows[i]->size(), opened[i]);
            EXPECT_TRUE(area.contains(windows[i]->geometry()));
        }
        EXPECT_NE(windows[0]->pos(), windows[1]->pos());
        for (auto* f : FormBase::allLoaded())
            f->closeForFrame();
        QApplication::processEvents();
    }
}

// A strip of "Ordenar Iconos" lower than a form shows the form's top part, its boxes and buttons
// at their size: squeezed, they would lie over one another and their texts be cut.
TEST_F(WindowArrangement, ArrangedStripsShowTheFormsTopPartWithNothingSqueezed) {
    auto* tall = shell::OpenForm<ButtonsForm>();
    ASSERT_NE(tall, nullptr);
    for (FormBase* f : std::vector<FormBase*>{shell::OpenForm<Register>(), shell::OpenForm<Editor>(),
                                              shell::OpenForm<Entry>(), shell::OpenForm<Large>()})
        ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    frame.routeCommand("Gx_arrange");
    QApplication::processEvents();
    ASSERT_LT(tall->subWindow()->height(), tall->minimumSizeHint().height()) << "the strip holds the whole form";
    int below = 0;
    for (QPushButton* b : tall->buttons) {
        EXPECT_GE(b->height(), 40) << b->text().toStdString();
        EXPECT_GE(b->y(), below) << b->text().toStdString() << " lies over the one above it";
        below = b->y() + b->height();
    }
    for (auto* f : FormBase::allLoaded())
        f->closeForFrame();
    QApplication::processEvents();
}

}  // namespace
}  // namespace tarvi::test
