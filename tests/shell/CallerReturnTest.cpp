// Coming back from a called form: the caller is on top again, no other form came up on the way,
// and the focus is where the person left it.
#include "support/ShellFixture.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include "shell/Grid.h"

namespace tarvi::test {
namespace {

using shell::FormBase;

// A form with a box and a button, entered without waiting (or waiting, through GXObjDsp).
template <const char* Name>
class BoxForm : public FormBase {
public:
    // Each distinct char array used as the template argument gives a separate form class, and this
    // name is passed to FormBase.
    static constexpr const char* kName = Name;
    BoxForm() : FormBase(kName) {
        // The box is added before the button, so it is the first control, which is what
        // AFormOpensWithTheFocusOnItsFirstControl expects to hold the focus.
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("Nuevo"), this);
        layout->addWidget(box);
        layout->addWidget(button);
    }
    // Enters the form by way of WaitingEntry, and run() is called only when the entry tests true;
    // otherwise nothing is shown.
    static void GXObjDsp() {
        shell::WaitingEntry<BoxForm> f;
        if (f)
            f.run();
    }
    QLineEdit* box;
    QPushButton* button;
};

// These are arrays rather than literals so they can be template arguments. The tests also pass
// them to loaded() and compare them with the names that Stacking returns.
constexpr char kDesk[] = "WDESK";
constexpr char kList[] = "WLIST";
constexpr char kEditor[] = "WEDIT";
constexpr char kPrompt[] = "WPROMPT";
using Desk = BoxForm<kDesk>;
using List = BoxForm<kList>;
using Editor = BoxForm<kEditor>;
using Prompt = BoxForm<kPrompt>;

// Collects the object names of the sub-windows' widgets from the bottom of the stack to the top. A
// sub-window without a widget adds an empty string, so positions stay aligned with the stack.
std::vector<std::string> Stacking(QMdiArea& area) {
    std::vector<std::string> names;
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::StackingOrder))
        names.push_back(sub->widget() ? sub->widget()->objectName().toStdString() : std::string());
    return names;
}

using CallerReturn = ShellTest;

TEST_F(CallerReturn, FocusGoesBackToTheWidgetThatHadIt) {
    List* list = shell::OpenForm<List>();
    ASSERT_NE(list, nullptr);
    list->button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), list->button);
    // Queued before callForm so it can act on the Editor once that form is loaded.
    Soon([&] {
        auto* editor = static_cast<Editor*>(FormBase::loaded(kEditor));
        ASSERT_NE(editor, nullptr);
        // Focus is moved inside the Editor on purpose, so the check after the return shows that
        // focus goes back to the caller's button and does not stay with the last focused widget.
        editor->box->setFocus();
        editor->requestClose();
    });
    list->callForm([] { Editor::GXObjDsp(); });
    // Checked after callForm returns, once the Editor has been closed.
    EXPECT_EQ(QApplication::focusWidget(), list->button);
}

TEST_F(CallerReturn, AFormOpensWithTheFocusOnItsFirstControl) {
    List* list = shell::OpenForm<List>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->focusWidget(), list->box);
}

TEST_F(CallerReturn, NoOtherFormComesUpWhenAnInnerPromptCloses) {
    shell::OpenForm<Desk>();
    List* list = shell::OpenForm<List>();
    std::vector<std::string> afterPrompt;
    Soon([&] {
        auto* editor = static_cast<Editor*>(FormBase::loaded(kEditor));
        ASSERT_NE(editor, nullptr);
        // The inner queue is set up before editor->callForm, just as the outer one is before
        // list->callForm, so the Prompt can be closed from inside the nested call.
        Soon([&] {
            auto* prompt = static_cast<Prompt*>(FormBase::loaded(kPrompt));
            ASSERT_NE(prompt, nullptr);
            prompt->box->setFocus();
            prompt->requestClose();
        });
        editor->box->setFocus();
        editor->callForm([] { Prompt::GXObjDsp(); });
        // Taken right after the Prompt closes, while the Editor is still open. The expected order
        // of Desk, List, Editor means the Editor is back on top and neither earlier form came up
        // above it.
        afterPrompt = Stacking(frame.mdiArea());
        EXPECT_EQ(QApplication::focusWidget(), editor->box);
        editor->requestClose();
    });
    list->callForm([] { Editor::GXObjDsp(); });
    const std::vector<std::string> expected{kDesk, kList, kEditor};
    EXPECT_EQ(afterPrompt, expected);
}

// A list whose columns together are wider than the frame, beside a column of buttons.
class WideList : public FormBase {
public:
    static constexpr const char* kName = "WWIDE";
    WideList() : FormBase(kName) {
        auto* layout = new QHBoxLayout(this);
        grid = new shell::Grid(QStringLiteral("grid"), this);
        std::vector<shell::GridColumn> columns;
        // Twelve columns of 150 each make 1800 in all, far wider than the 640 frame set in the
        // test.
        for (int i = 0; i < 12; ++i)
            columns.push_back({"C" + std::to_string(i), QStringLiteral("Columna %1").arg(i), shell::GridColumn::Kind::Text,
                               {}, 150});
        grid->setColumns(columns);
        layout->addWidget(grid);
        layout->addWidget(new QPushButton(QStringLiteral("Seleccionar Operación"), this));
        addGrid(grid);
    }
    shell::Grid* grid;
};

TEST_F(CallerReturn, AFormWithAWideListStaysInsideTheFrame) {
    // The frame is resized and events are processed before the form opens, so the viewport already
    // has its final size.
    frame.resize(640, 480);
    QApplication::processEvents();
    WideList* form = shell::OpenForm<WideList>();
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    const QRect area = frame.mdiArea().viewport()->rect();
    const auto inside = [&] {
        const QRect g = form->subWindow()->geometry();
        // Only the horizontal edges are checked against the viewport.
        return g.left() >= 0 && g.right() <= area.right();
    };
    EXPECT_TRUE(inside()) << form->subWindow()->width() << " > " << area.width();
    // An empty reload with nothing changed in between checks that refreshing the grid does not
    // widen the sub-window past the viewport.
    form->grid->model().beginReload();
    form->grid->model().endReload();
    QApplication::processEvents();
    EXPECT_TRUE(inside());
}

}  // namespace
}  // namespace tarvi::test
