// Keys reach a form the way a person presses them: one after another through the window
// system's dispatch, where every key event is built at the same address.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"
#include "shell/Grid.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace tarvi::test {
namespace {

class KeyForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WKEYFORM";
    KeyForm() : FormBase(kName) {
        auto* layout = new QVBoxLayout(this);
        filter = new shell::TextBox("edtFiltro", this);
        combo = new QComboBox(this);
        combo->setObjectName("cmbTipo");
        combo->addItems({"Uno", "Dos"});
        after = new shell::TextBox("edtDespues", this);
        press = new QPushButton("Cerrar", this);
        press->setObjectName("gxBtn1");
        layout->addWidget(filter);
        layout->addWidget(combo);
        layout->addWidget(after);
        layout->addWidget(press);
        addFilterBox(filter, &held);
        setEscapeButton(press);
        onClick(press, [this] { ++clicks; });
    }
    std::string held;
    int keys = 0;
    int clicks = 0;
    int confirms = 0;
    shell::TextBox* filter;
    QComboBox* combo;
    shell::TextBox* after;
    QPushButton* press;

protected:
    bool formKey(QKeyEvent* event) override {
        ++keys;
        return FormBase::formKey(event);
    }
    void Gx_Enter_exec() override {
        ++confirms;
        refresh();
    }
};

class FormKeysTest : public ShellTest {
protected:
    // A press and release as the window system delivers them.
    void press(Qt::Key key) { QTest::keyClick(frame.windowHandle(), key); }
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(frame.windowHandle(), *c);
    }
};

TEST_F(FormKeysTest, EveryPressInARowReachesTheFormOnce) {
    auto* form = shell::OpenForm<KeyForm>();
    ASSERT_NE(form, nullptr);
    form->filter->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form->filter);

    type("ab");
    EXPECT_EQ(form->keys, 2);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Escape);  // the text box ignores Esc: it climbs to the form, seen once
    EXPECT_EQ(form->keys, 5);
    EXPECT_EQ(form->clicks, 3);
    EXPECT_EQ(form->filter->text(), "ab");

    // Enter applies the typed filter and moves on; the drop-down moves on as well, so the next
    // text lands in the box after it.
    press(Qt::Key_Return);
    EXPECT_EQ(form->held, "ab");
    EXPECT_EQ(form->confirms, 1);
    EXPECT_EQ(QApplication::focusWidget(), form->combo);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->after);
    type("xy");
    EXPECT_EQ(form->after->text(), "xy");
    EXPECT_EQ(form->combo->currentIndex(), 0);

    // Enter on a focused button presses it.
    form->press->setFocus();
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    EXPECT_EQ(form->clicks, 5);
}

TEST_F(FormKeysTest, AltLetterPressesTheFormsButtonEvenWhenAMenuSharesIt) {
    auto* form = shell::OpenForm<KeyForm>();
    ASSERT_NE(form, nullptr);
    auto* add = new QPushButton(QStringLiteral("&Agregar"), form);
    add->show();
    int adds = 0;
    QObject::connect(add, &QPushButton::clicked, [&adds] { ++adds; });
    QMenu* menu = frame.menuBar()->addMenu(QStringLiteral("&Archivo"));
    form->after->setFocus();
    QApplication::processEvents();

    QTest::keyClick(frame.windowHandle(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&adds] { return adds == 1; }));
    EXPECT_EQ(QApplication::focusWidget(), add);
    EXPECT_FALSE(menu->isVisible());
    // A disabled button leaves the letter to the others.
    add->setEnabled(false);
    QTest::keyClick(frame.windowHandle(), Qt::Key_A, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(adds, 1);
    menu->close();
}

}  // namespace
}  // namespace tarvi::test
