// A data file, the MDI frame and the program's services for one widget test, with a guard that
// closes every form when a test leaves one waiting, and small drivers for the forms.
#pragma once

#include "support/FormWaits.h"
#include "support/TestDatabase.h"
#include "shell/AppEnv.h"
#include "shell/FormBase.h"
#include "shell/FormParts.h"
#include "shell/Frame.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QSize>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <memory>
#include <utility>

namespace tarvi::test {

// The user moves the focus from one box to another (the first one's exit check runs).
inline void MoveFocus(QWidget* from, QWidget* to) {
    from->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    to->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// The person enters `box` and types `text` over what it shows (keys, not setText).
inline void TypeOver(QLineEdit* box, const char* text) {
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Where a button of a form window's title bar (SC_TitleBarCloseButton: its close box;
// SC_TitleBarNormalButton: the restore button of a maximized one) is drawn, in the window's
// coordinates.
inline QRect TitleBarButtonRect(const QMdiSubWindow* window, QStyle::SubControl button) {
    QStyleOptionTitleBar opt;
    opt.initFrom(window);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = window->windowFlags();
    opt.titleBarState = window->windowState() | Qt::WindowActive;
    opt.state |= QStyle::State_Active;
    opt.text = window->windowTitle();
    QStyle* style = window->style();
    const int border = window->isMaximized() ? 0 : style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &opt, window);
    opt.rect = QRect(border, border, window->width() - 2 * border, height);
    return style->subControlRect(QStyle::CC_TitleBar, &opt, button, window);
}

class ShellTest : public ::testing::Test {
protected:
    explicit ShellTest(QSize frameSize = {1200, 800}) : env(tdb.db(), tdb.dialogs(), frame) {
        frame.resize(frameSize);
        frame.show();
        QApplication::setActiveWindow(&frame);
    }
    ~ShellTest() override {
        for (auto* f : shell::FormBase::allLoaded())
            f->closeForFrame();
        QApplication::processEvents();
    }

    // Runs `body` as soon as the event loop of the form now being entered spins.
    static void Soon(std::function<void()> body) { QTimer::singleShot(0, std::move(body)); }

    // Runs `body` on the form once the event loop of its entry spins.
    template <class Form>
    static void Soon(std::function<void(Form&)> body) {
        QTimer::singleShot(0, [body] {
            auto* f = qobject_cast<Form*>(shell::FormBase::loaded(QString::fromLatin1(Form::kName)));
            if (!f) {
                ADD_FAILURE() << Form::kName << " is not open";
                return;
            }
            body(*f);
        });
    }

    static void MoveFocus(QWidget* from, QWidget* to) { test::MoveFocus(from, to); }

    // Keys as the window system delivers them: to whatever has the focus in the frame's window.
    void pressKey(Qt::Key key) { QTest::keyClick(frame.windowHandle(), key); }
    void typeKeys(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(frame.windowHandle(), *c);
    }

    // A click as a hand makes it at `at` (frame coordinates): the press, the program running a
    // while, the release. With `releaseWhileShown`, the button comes up while the first box said
    // meanwhile is on screen, as a person lets go while a message is up (it takes the release).
    void holdClickAt(QPoint at, bool releaseWhileShown = false) {
        auto pending = std::make_shared<bool>(releaseWhileShown);
        QWindow* window = frame.windowHandle();
        tdb.dialogs().onShow([pending, window, at](const ScriptedDialogs::Shown&) {
            if (std::exchange(*pending, false))
                QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        });
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (!releaseWhileShown)
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        EXPECT_FALSE(*pending) << "no box was said while the button was down";
        *pending = false;
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void holdClick(QWidget* target, bool releaseWhileShown = false) {
        holdClickAt(target->mapTo(&frame, target->rect().center()), releaseWhileShown);
    }
    // The first click of a double click at `at`: the next press follows close enough in time for
    // the window system to make it a double click's second press.
    void firstOfDoubleClickAt(QPoint at) {
        holdClickAt(at);
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;  // QTest keeps clicks apart
    }
    void doubleClickAt(QPoint at) {
        firstOfDoubleClickAt(at);
        holdClickAt(at);
    }

    // Where a button of a form's title bar is drawn (SC_TitleBarCloseButton: its close box), in
    // frame coordinates.
    QPoint titleButtonOf(QMdiSubWindow* sub, QStyle::SubControl button) {
        return sub->mapTo(&frame, TitleBarButtonRect(sub, button).center());
    }
    // A click held on a button of a form's title bar, the hand coming to it first: the title bar
    // knows its buttons by the hover.
    void holdClickAtTitleButton(QMdiSubWindow* sub, QStyle::SubControl button) {
        const QPoint at = titleButtonOf(sub, button);
        QTest::mouseMove(frame.windowHandle(), at - QPoint(0, 5));
        QTest::mouseMove(frame.windowHandle(), at);
        holdClickAt(at);
    }
    // Where a button that a maximized form shows in the frame's menu bar is drawn
    // (SC_MdiNormalButton: its restore button), in frame coordinates.
    QPoint menuBarButtonOf(QStyle::SubControl button) {
        QWidget* controls = frame.menuBar()->cornerWidget(Qt::TopRightCorner);
        if (!controls) {
            ADD_FAILURE() << "no window buttons in the menu bar";
            return {};
        }
        QStyleOptionComplex opt;
        opt.initFrom(controls);
        opt.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
        const QRect at = controls->style()->subControlRect(QStyle::CC_MdiControls, &opt, button, controls);
        return controls->mapTo(&frame, at.center());
    }
    // A click held on a button a maximized form shows in the menu bar, the hand coming to it first.
    void holdClickAtMenuBarButton(QStyle::SubControl button) {
        const QPoint at = menuBarButtonOf(button);
        QTest::mouseMove(frame.windowHandle(), at - QPoint(0, 3));
        QTest::mouseMove(frame.windowHandle(), at);
        holdClickAt(at);
    }
    // The form left by the way named: "Cancelar" (its cancel button held as a hand holds it),
    // "close box" (its window's, held), "Cerrar" (the standard menu's) or "Esc".
    void leaveBy(const std::string& way, shell::FormBase& form, QWidget* cancel) {
        if (way == "Cancelar") {
            holdClick(cancel);
        } else if (way == "close box") {
            holdClickAtTitleButton(form.subWindow(), QStyle::SC_TitleBarCloseButton);
        } else if (way == "Cerrar") {
            QAction* close = frame.menus().actionById(QStringLiteral("Gx_close"));
            EXPECT_TRUE(close && close->isVisible() && close->isEnabled()) << "no \"Cerrar\" in the menu";
            if (close)
                close->trigger();
        } else {
            QTest::keyClick(frame.windowHandle(), Qt::Key_Escape);
        }
    }

    // The form left by the way named while a form that must not open then (`child`) is watched:
    // one that opens is closed at once. The form is expected gone (and closed for the frame when
    // it is not). Answers whether `child` opened.
    bool leaveWithout(const char* child, const std::string& way, shell::FormBase& form, QWidget* cancel) {
        auto opened = std::make_shared<bool>(false);
        Soon([opened, child] {
            if (shell::FormBase* c = shell::FormBase::loaded(QString::fromLatin1(child))) {
                *opened = true;
                c->closeForFrame();
            }
        });
        QPointer<shell::FormBase> left(&form);
        leaveBy(way, form, cancel);
        EXPECT_TRUE(!left || left->isUnloaded());
        if (left && !left->isUnloaded())
            left->closeForFrame();
        return *opened;
    }

public:
    // Lookups for the fixture's tests and the helpers beside them.
    template <class W>
    static W* Find(QWidget& form, const char* name) {
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // What a box of `form` shows (empty, and the test failed naming it, when it is not there).
    static QString TextOf(QWidget& form, const char* box) {
        auto* b = Find<QLineEdit>(form, box);
        return b ? b->text() : QString();
    }
    // A click on a button of `form` (the test failed naming it when it is not there).
    static void ClickButton(QWidget& form, const char* button) {
        if (auto* b = Find<QAbstractButton>(form, button))
            b->click();
    }

protected:
    TestDatabase tdb;
    shell::Frame frame;
    shell::AppEnv env;
    FormWatchdog watchdog;
};

}  // namespace tarvi::test
