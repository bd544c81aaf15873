// Work the user has not saved: the frame asks before it closes while an entry holds some, and a
// form may ask before a close the user requests of it.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"

#include <QMdiSubWindow>
#include <QTest>
#include <QVBoxLayout>

namespace tarvi::test {
namespace {

constexpr const char* kQuestion = "Esta seguro de Salir sin Grabar?";

// An entry form whose typing counts as unsaved work; setting `keepOnClose` makes it refuse a close
// the user asks of it.
class Entry : public shell::FormBase {
public:
    static constexpr const char* kName = "WENTRADA";
    Entry() : FormBase(kName) {
        auto* layout = new QVBoxLayout(this);
        name = new shell::TextBox("edtNombre", this);
        amount = new shell::NumberBox("edtImporte", 10, 2, "######0.00", this);
        layout->addWidget(name);
        layout->addWidget(amount);
        countTypingAsWork();
    }
    // Asked by a close the user requests of the form, such as its close box; false keeps it open.
    bool confirmUserClose() override { return !keepOnClose; }
    bool keepOnClose = false;
    shell::TextBox* name;
    shell::NumberBox* amount;
};

// A list: what is typed into it is a filter, not work.
class List : public shell::FormBase {
public:
    static constexpr const char* kName = "WLISTA";
    List() : FormBase(kName) {
        filter = new shell::TextBox("edtFiltro", this);
        (new QVBoxLayout(this))->addWidget(filter);
    }
    shell::TextBox* filter;
};

using UnsavedWork = ShellTest;

TEST_F(UnsavedWork, FrameAsksWhileAnEntryHoldsTypedWorkAndNoKeepsItOpen) {
    QPointer<Entry> entry = shell::OpenForm<Entry>();
    auto* list = shell::OpenForm<List>();
    ASSERT_TRUE(entry && list);
    // Typing into the list leaves neither form holding work; typing into the entry does.
    QTest::keyClicks(list->filter, "PEREZ");
    EXPECT_FALSE(list->holdsUnsavedWork());
    EXPECT_FALSE(entry->holdsUnsavedWork());

    QTest::keyClicks(entry->name, "ANA");
    EXPECT_TRUE(entry->holdsUnsavedWork());
    frame.close();  // the default answer is No
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{kQuestion});
    EXPECT_FALSE(frame.closing());
    // Answered No, the frame stays open and the entry keeps its typed text.
    ASSERT_TRUE(StillOpen(entry));
    EXPECT_EQ(entry->name->text(), "ANA");

    tdb.dialogs().nextAnswer(true);
    frame.close();
    EXPECT_TRUE(frame.closing());
    // Answered Yes, the frame closes and every form is unloaded.
    EXPECT_TRUE(shell::FormBase::allLoaded().empty());
}

TEST_F(UnsavedWork, AValuePickedInTheCalculatorIsWorkAndNothingTypedAsksNothing) {
    auto* entry = shell::OpenForm<Entry>();
    ASSERT_NE(entry, nullptr);
    entry->amount->openCalculator();
    auto* line = entry->amount->calculator()->findChild<QLineEdit*>("calculatorLine");
    ASSERT_NE(line, nullptr);
    line->setText("2*3");
    QTest::keyClick(line, Qt::Key_Return);
    // The calculator's 2*3 comes back as 6 in the box's two-decimal picture, and a value picked
    // this way counts as work.
    EXPECT_EQ(entry->amount->text(), "6.00");
    EXPECT_TRUE(entry->holdsUnsavedWork());

    auto* clean = shell::OpenForm<List>();
    ASSERT_NE(clean, nullptr);
    // Closing the entry for the frame drops its work without a question, leaving only the list,
    // which holds none, so the frame closes without asking.
    entry->closeForFrame();
    frame.close();
    EXPECT_TRUE(tdb.dialogs().texts().empty());
    EXPECT_TRUE(frame.closing());
}

TEST_F(UnsavedWork, TheCloseBoxAsksTheFormFirst) {
    QPointer<Entry> entry = shell::OpenForm<Entry>();
    ASSERT_NE(entry, nullptr);
    // With `keepOnClose` set, confirmUserClose answers false, so the close box leaves the form
    // open and `closeAsked()` stays false; cleared, the same close unloads it.
    entry->keepOnClose = true;
    entry->subWindow()->close();
    ASSERT_TRUE(StillOpen(entry));
    EXPECT_FALSE(entry->closeAsked());
    entry->keepOnClose = false;
    entry->subWindow()->close();
    EXPECT_TRUE(entry->isUnloaded());
}

}  // namespace
}  // namespace tarvi::test
