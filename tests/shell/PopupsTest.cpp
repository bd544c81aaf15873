// The pop-ups of the boxes under a person's hand: a pick is a value given on purpose, whatever the
// box held; the calendar and the calculator open on the screen, whatever the box's place on it.
// The wheel over a list the person is not in changes nothing.
#include "support/ShellFixture.h"

#include "shell/Boxes.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <vector>

namespace tarvi::test {
namespace {

class PopupForm : public shell::FormBase {
public:
    static constexpr const char* kName = "WPOPUPS";
    PopupForm() : FormBase(kName, QStringLiteral("Emergentes")) {
        auto* l = new QVBoxLayout(this);
        date = new shell::DateBox(QStringLiteral("edtFecha"), this);
        amount = new shell::NumberBox(QStringLiteral("edtImporte"), 8, 2, "#####0.00", this);
        list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cmbLista"));
        list->addItems({QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres")});
        list->setCurrentIndex(1);
        name = new shell::TextBox(QStringLiteral("edtNombre"), this);
        for (QWidget* w : std::vector<QWidget*>{date, amount, list, name})
            l->addWidget(w);
    }
    shell::DateBox* date;
    shell::NumberBox* amount;
    QComboBox* list;
    shell::TextBox* name;
};

void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A right-button click on `box` through its window, as a hand makes it.
void RightClick(QWidget* box) {
    QWindow* window = box->window()->windowHandle();
    const QPoint at = box->mapTo(box->window(), box->rect().center());
    QTest::mousePress(window, Qt::RightButton, {}, at);
    QApplication::processEvents();
    QTest::mouseRelease(window, Qt::RightButton, {}, at);
    Settle();
}

// The pop-up window open on `box` (its calendar's or its calculator's), or nullptr.
QWidget* PopupOf(QWidget* box) {
    if (auto* d = qobject_cast<shell::DateBox*>(box))
        return d->calendar() ? d->calendar()->window() : nullptr;
    return static_cast<shell::NumberBox*>(box)->calculator();
}

// A turn of the wheel away from the person, over the middle of `w`. true when `w` took it.
bool TurnWheel(QWidget* w) {
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    wheel.setAccepted(false);
    QApplication::sendEvent(w, &wheel);
    Settle();
    return wheel.isAccepted();
}

class Popups : public ShellTest {};

}  // namespace

// A date box holding a text it refuses: the calendar opens on the date held, and a pick there is a
// date given on purpose, the day it opens on as much as any other. The form showing again what
// it read from the box leaves the refused text to be mended.
TEST_F(Popups, TheCalendarsPickShowsOverARefusedDateTheDayItOpensOnIncluded) {
    const struct {
        const char* what;
        int weeksOn;  // from the day it opens on
        const char* shown;
    } picks[] = {{"the day it opens on", 0, "01/12/2026"}, {"a week on", 1, "08/12/2026"}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.what);
        auto* f = shell::OpenForm<PopupForm>();
        ASSERT_NE(f, nullptr);
        f->subWindow()->move(0, 0);
        f->date->setValue(Date(2026, 12, 1));
        TypeOver(f->date, "32/12/2026");
        f->date->setValue(f->date->value());  // the form shows its values again
        EXPECT_EQ(f->date->text(), "32/12/2026");

        RightClick(f->date);
        QCalendarWidget* calendar = f->date->calendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 1));
        auto* days = calendar->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        const QModelIndex opensOn = days->currentIndex();
        const QModelIndex day = opensOn.siblingAtRow(opensOn.row() + pick.weeksOn);
        tdb.dialogs().clear();
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(day).center());
        Settle();

        EXPECT_EQ(f->date->calendar(), nullptr) << "the pick closes the calendar";
        EXPECT_EQ(f->date->text(), QString::fromLatin1(pick.shown));
        EXPECT_EQ(QApplication::focusWidget(), f->date);
        pressKey(Qt::Key_Tab);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), f->amount) << "the date picked leaves the box free to go";
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        f->closeForFrame();
        Settle();
    }
}

// A box given back by its own calculator or calendar holds the value just put in, selected whole
// as every box entered: the next key replaces it (a menu left keeps the cursor where it was).
TEST_F(Popups, BackFromItsCalculatorOrCalendarTheNextKeyReplacesTheValuePut) {
    auto* f = shell::OpenForm<PopupForm>();
    ASSERT_NE(f, nullptr);
    f->subWindow()->move(0, 0);
    f->date->setValue(Date(2024, 4, 1));
    f->amount->setValue(Money::fromUnits(10));
    const struct {
        const char* name;
        QLineEdit* box;
        const char* put;
    } cases[] = {{"calculator", f->amount, "150.00"}, {"calendar", f->date, "09/04/2024"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setFocus(Qt::TabFocusReason);
        Settle();
        RightClick(c.box);
        if (c.box == f->amount) {
            ASSERT_NE(f->amount->calculator(), nullptr);
            auto* line = f->amount->calculator()->findChild<QLineEdit*>(QStringLiteral("calculatorLine"));
            ASSERT_NE(line, nullptr);
            line->selectAll();
            QTest::keyClicks(line, "150");
            QTest::keyClick(line, Qt::Key_Return);
        } else {
            ASSERT_NE(f->date->calendar(), nullptr);
            auto* days = f->date->calendar()->findChild<QTableView*>();
            ASSERT_NE(days, nullptr);
            const QModelIndex opensOn = days->currentIndex();  // Monday 1 April 2024
            const QModelIndex day = opensOn.siblingAtRow(opensOn.row() + 1).siblingAtColumn(opensOn.column() + 1);
            QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(day).center());
        }
        Settle();
        ASSERT_EQ(PopupOf(c.box), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.put));
        EXPECT_EQ(c.box->selectedText(), QString::fromLatin1(c.put));
        typeKeys("2");
        EXPECT_EQ(c.box->text(), QStringLiteral("2"));
    }
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
}

// The calendar by keys, as the keyboard reaches a pop-up: the arrows move the day, Enter takes it
// (the box shows it and has the focus again); Esc closes it and leaves the box as it was; a date
// typed goes into the box.
TEST_F(Popups, TheCalendarTakesArrowsEnterEscAndATypedDate) {
    auto* f = shell::OpenForm<PopupForm>();
    ASSERT_NE(f, nullptr);
    f->subWindow()->move(0, 0);
    const struct {
        const char* name;
        std::vector<Qt::Key> keys;
        QDate shownWhileOpen;  // before the last key
        const char* shown;
    } cases[] = {
        {"right, down, Enter", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, QDate(2024, 4, 9), "09/04/2024"},
        {"left, up, Enter of the keypad", {Qt::Key_Left, Qt::Key_Up, Qt::Key_Enter}, QDate(2024, 3, 24),
         "24/03/2024"},
        {"right, Esc", {Qt::Key_Right, Qt::Key_Escape}, QDate(2024, 4, 2), "01/04/2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f->date->setValue(Date(2024, 4, 1));
        f->date->setFocus(Qt::TabFocusReason);
        Settle();
        RightClick(f->date);
        QCalendarWidget* calendar = f->date->calendar();
        ASSERT_NE(calendar, nullptr);
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
            pressKey(c.keys[i]);
            Settle();
        }
        ASSERT_EQ(f->date->calendar(), calendar) << "still open";
        EXPECT_EQ(calendar->selectedDate(), c.shownWhileOpen);
        pressKey(c.keys.back());
        Settle();
        EXPECT_EQ(f->date->calendar(), nullptr) << "the last key closes it";
        EXPECT_EQ(f->date->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(QApplication::focusWidget(), f->date);
    }

    // A date typed while it is open is a date typed in the box: none of its keys is lost.
    f->date->setValue(Date(2024, 4, 1));
    RightClick(f->date);
    ASSERT_NE(f->date->calendar(), nullptr);
    typeKeys("15/05/2024");
    Settle();
    EXPECT_EQ(f->date->calendar(), nullptr);
    EXPECT_EQ(f->date->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(QApplication::focusWidget(), f->date);
    pressKey(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), f->amount);
    EXPECT_EQ(f->date->value(), Date(2024, 5, 15));
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
}

// The calendar and the calculator open beside their box and whole on the box's screen: under the
// box, above it where there is no room below, moved left at the screen's right edge.
TEST_F(Popups, CalendarAndCalculatorOpenWholeOnTheScreenWhereverTheBoxIs) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* date = new shell::DateBox(QStringLiteral("edtFecha"));
    auto* amount = new shell::NumberBox(QStringLiteral("edtImporte"), 8, 2, "#####0.00");
    layout->addWidget(date);
    layout->addWidget(amount);
    window.show();
    QApplication::setActiveWindow(&window);
    Settle();
    const struct {
        const char* where;
        QPoint at;  // where the box is put, its top-left corner on the screen
        bool below;
        bool shiftedLeft;
    } spots[] = {
        {"in the middle", room.topLeft() + QPoint(40, 40), true, false},
        {"at the right edge", QPoint(room.right() - 60, room.top() + 40), true, true},
        {"at the bottom", QPoint(room.left() + 40, room.bottom() - 40), false, false},
        {"in the bottom right corner", QPoint(room.right() - 60, room.bottom() - 40), false, true},
    };
    for (QWidget* box : std::vector<QWidget*>{date, amount})
        for (const auto& spot : spots) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + spot.where);
            window.move(window.pos() + spot.at - box->mapToGlobal(QPoint(0, 0)));
            Settle();
            // Within the few pixels a window system's frame takes.
            ASSERT_LE((box->mapToGlobal(QPoint(0, 0)) - spot.at).manhattanLength(), 8);
            RightClick(box);
            QWidget* popup = PopupOf(box);
            ASSERT_NE(popup, nullptr);
            const QRect shown = popup->frameGeometry();
            const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
            EXPECT_TRUE(room.contains(shown));
            if (spot.below)
                EXPECT_EQ(shown.top(), boxOnScreen.bottom() + 1);
            else
                EXPECT_EQ(shown.bottom(), boxOnScreen.top() - 1);
            if (spot.shiftedLeft)
                EXPECT_EQ(shown.right(), room.right());
            else
                EXPECT_EQ(shown.left(), boxOnScreen.left());
            popup->close();
            Settle();
            ASSERT_EQ(PopupOf(box), nullptr);
        }
}

// A turn of the wheel over a list the person is not in leaves the list as it was and goes on to
// what holds it; in the list being used it is a choice, as the arrow keys make one.
TEST_F(Popups, TheWheelTurnsOnlyTheListInUse) {
    auto* f = shell::OpenForm<PopupForm>();
    ASSERT_NE(f, nullptr);
    int chosen = 0;
    QObject::connect(f->list, &QComboBox::activated, f, [&chosen] { ++chosen; });
    f->name->setFocus(Qt::MouseFocusReason);
    Settle();
    EXPECT_FALSE(TurnWheel(f->list)) << "the turn goes on to the list's parent";
    EXPECT_EQ(f->list->currentText(), "Dos");
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(QApplication::focusWidget(), f->name);
    EXPECT_EQ(f->list->focusPolicy() & Qt::WheelFocus, Qt::StrongFocus) << "no turn takes the focus to a list";

    f->list->setFocus(Qt::TabFocusReason);
    Settle();
    EXPECT_TRUE(TurnWheel(f->list));
    EXPECT_EQ(f->list->currentText(), "Uno");
    EXPECT_EQ(chosen, 1);
}

}  // namespace tarvi::test
