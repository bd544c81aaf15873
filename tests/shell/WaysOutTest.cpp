// The ways out of a form and its helpers at a person's speed: a button held down while the program
// runs, the window's close box, a click on a form that waits for the form it called.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace tarvi::test {
namespace {

using shell::FormBase;

// An entry form with a box of each kind that refuses a text, a save and a cancel button.
template <const char* Name>
class EntryForm : public FormBase {
public:
    static constexpr const char* kName = Name;
    EntryForm() : FormBase(kName, QStringLiteral("Entrada")) {
        auto* layout = new QVBoxLayout(this);
        number = new shell::NumberBox(QStringLiteral("edtNumero"), 6, 0, "");
        amount = new shell::NumberBox(QStringLiteral("edtImporte"), 12, 2, "");
        date = new shell::DateBox(QStringLiteral("edtFecha"));
        name = new shell::TextBox(QStringLiteral("edtNombre"));
        name->setFileText(QStringLiteral("Nombre"));
        other = new shell::TextBox(QStringLiteral("edtOtro"));
        save = new QPushButton(QStringLiteral("Grabar"));
        save->setObjectName(QStringLiteral("Grabo"));
        cancel = new QPushButton(QStringLiteral("Cancelar"));
        cancel->setObjectName(QStringLiteral("Btn_cancel"));
        for (QWidget* w : std::vector<QWidget*>{number, amount, date, name, other, save, cancel})
            layout->addWidget(w);
        setEscapeButton(cancel);
        onClick(save, [this] { ++saves; });
        onClick(cancel, [this] { askClose(); });
    }
    static void GXObjDsp() {
        shell::WaitingEntry<EntryForm> f;
        if (f)
            f.run();
    }
    shell::NumberBox* number;
    shell::NumberBox* amount;
    shell::DateBox* date;
    shell::TextBox* name;
    shell::TextBox* other;
    QPushButton* save;
    QPushButton* cancel;
    int saves = 0;
};

constexpr char kEntryName[] = "WENTRADA";
constexpr char kChildName[] = "WHIJA";
using Entry = EntryForm<kEntryName>;
using Child = EntryForm<kChildName>;

class WaysOut : public ShellTest {
protected:
    // Runs `body` on the test form `name` once the event loop of its entry spins.
    template <class Form>
    static void SoonOn(const char* name, std::function<void(Form&)> body) {
        Soon([name, body = std::move(body)] {
            auto* form = static_cast<Form*>(FormBase::loaded(QString::fromLatin1(name)));
            ASSERT_NE(form, nullptr) << name;
            body(*form);
        });
    }

    // Where the window's close box is drawn on a form's sub-window, in frame coordinates.
    QPoint closeBoxOf(QMdiSubWindow* sub) {
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        opt.subControls = QStyle::SC_All;
        opt.titleBarFlags = sub->windowFlags();
        opt.titleBarState = Qt::WindowActive;
        opt.state |= QStyle::State_Active;
        opt.text = sub->windowTitle();
        const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
        opt.rect = QRect(border, border, sub->width() - 2 * border, height);
        const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
        return sub->mapTo(&frame, box.center());
    }

    // Opens the entry form, puts `text` into `box` with the focus there, runs `act`; the form is
    // closed for the frame afterwards if it is still open.
    void withTyped(shell::TextBox* (*box)(Entry&), const QString& text, const std::function<void(Entry&)>& act) {
        bool ran = false;
        SoonOn<Entry>(kEntryName, [&](Entry& f) {
            ran = true;
            QLineEdit* b = box(f);
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            b->selectAll();
            b->insert(text);
            act(f);
            if (!f.isUnloaded())
                f.closeForFrame();
        });
        Entry::GXObjDsp();
        EXPECT_TRUE(ran);
    }
};

struct RefusedText {
    const char* what;
    shell::TextBox* (*box)(Entry&);
    const char* text;
};

std::vector<RefusedText> RefusedTexts() {
    return {
        {"a fraction in a whole-number box", [](Entry& f) -> shell::TextBox* { return f.number; }, "8.5"},
        {"thousands with one separator", [](Entry& f) -> shell::TextBox* { return f.amount; }, "150.000"},
        {"a date that is none", [](Entry& f) -> shell::TextBox* { return f.date; }, "32/13/2026"},
        {"a character the file cannot carry", [](Entry& f) { return f.name; }, "PEREZ | JUAN"},
    };
}

// "Cancelar" held down as a hand holds it, and the window's close box, close the form from a box
// holding a text it refuses, without a word; the same text refuses a save made the same way.
TEST_F(WaysOut, AHeldCancelOrTheCloseBoxLeavesAFormFromARefusedTextWithoutAWord) {
    for (const RefusedText& c : RefusedTexts()) {
        for (const char* way : {"Cancelar", "close box"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + way);
            tdb.dialogs().clear();
            bool unloaded = false;
            withTyped(c.box, QString::fromUtf8(c.text), [&](Entry& f) {
                QPointer<Entry> form(&f);
                if (std::string(way) == "Cancelar")
                    holdClick(f.cancel);
                else
                    holdClickAt(closeBoxOf(f.subWindow()));
                unloaded = !form || form->isUnloaded();
            });
            EXPECT_TRUE(unloaded);
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        }
    }
}

TEST_F(WaysOut, AHeldSaveFromARefusedTextSaysItOnceAndKeepsTheFocus) {
    for (const RefusedText& c : RefusedTexts()) {
        SCOPED_TRACE(c.what);
        tdb.dialogs().clear();
        withTyped(c.box, QString::fromUtf8(c.text), [&](Entry& f) {
            holdClick(f.save);
            EXPECT_FALSE(f.isUnloaded());
            EXPECT_EQ(f.saves, 0);
            EXPECT_EQ(tdb.dialogs().texts().size(), 1u);
            EXPECT_EQ(QApplication::focusWidget(), c.box(f));
            EXPECT_EQ(c.box(f)->text(), QString::fromUtf8(c.text)) << "the text stays for mending";
        });
    }
}

// A press on another box: the refusal is said once the press is over, and the focus comes back.
TEST_F(WaysOut, AHeldPressOnAnotherBoxSaysTheRefusalAfterTheRelease) {
    const RefusedText c = RefusedTexts()[2];
    withTyped(c.box, QString::fromUtf8(c.text), [&](Entry& f) {
        const QPoint at = f.other->mapTo(&frame, f.other->rect().center());
        QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, at);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{}) << "nothing while the button is down";
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, at);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Fecha inválida"});
        EXPECT_EQ(QApplication::focusWidget(), f.date);
    });
}

// A click on a form that waits for the form it called brings that one forward; the waiting form
// does not come over it, takes no focus, and the called form's box says nothing again.
TEST_F(WaysOut, AClickOnAFormWaitingForItsChildBringsTheChildForward) {
    Entry* parent = shell::OpenForm<Entry>();
    ASSERT_NE(parent, nullptr);
    parent->subWindow()->move(0, 0);
    bool ran = false;
    SoonOn<Child>(kChildName, [&](Child& child) {
        ran = true;
        child.subWindow()->move(frame.mdiArea().viewport()->width() - child.subWindow()->width(),
                                frame.mdiArea().viewport()->height() - child.subWindow()->height());
        child.number->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        child.number->selectAll();
        child.number->insert(QStringLiteral("8.5"));
        tdb.dialogs().clear();
        const QMdiSubWindow* sub = parent->subWindow();
        for (const QPoint at : {QPoint(sub->width() / 4, 10), parent->number->mapTo(sub, QPoint(4, 4)),
                                parent->cancel->mapTo(sub, QPoint(4, 4))}) {
            ASSERT_FALSE(child.subWindow()->geometry().contains(sub->mapTo(frame.mdiArea().viewport(), at)));
            holdClickAt(sub->mapTo(&frame, at));
            EXPECT_EQ(frame.mdiArea().activeSubWindow(), child.subWindow());
            EXPECT_EQ(frame.mdiArea().subWindowList(QMdiArea::StackingOrder).back(), child.subWindow());
            EXPECT_EQ(QApplication::focusWidget(), child.number);
            EXPECT_FALSE(parent->isUnloaded());
        }
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        child.closeForFrame();
    });
    parent->callForm([] { Child::GXObjDsp(); });
    EXPECT_TRUE(ran);
}

// A form that opens another whose menu differs (the menu bar hidden, then shown again) stays where
// it is on the screen.
TEST_F(WaysOut, AWindowKeepsItsPlaceWhenTheMenuBarComesAndGoes) {
    frame.menuBar()->setVisible(true);
    QApplication::processEvents();
    Entry* form = shell::OpenForm<Entry>();
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    const QPoint before = form->subWindow()->mapTo(&frame, QPoint(0, 0));
    for (const bool shown : {false, true, false}) {
        frame.menuBar()->setVisible(shown);
        QApplication::processEvents();
        EXPECT_EQ(form->subWindow()->mapTo(&frame, QPoint(0, 0)), before) << shown;
    }
}

}  // namespace
}  // namespace tarvi::test
