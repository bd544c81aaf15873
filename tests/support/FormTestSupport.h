// The frame and services a form test runs in, and small drivers for the boxes.
#pragma once

#include "support/FormWaits.h"
#include "support/TestDatabase.h"
#include "shell/AppEnv.h"
#include "shell/FormBase.h"
#include "shell/Frame.h"
#include "shell/Grid.h"
#include "shell/StatusPanels.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tarvi::test {

struct FormHarness {
    TestDatabase tdb;
    shell::Frame frame;
    shell::AppEnv env{tdb.db(), tdb.dialogs(), frame};
    FormWatchdog watchdog;
    FormHarness() { frame.show(); }
    ~FormHarness() {
        for (auto* f : shell::FormBase::allLoaded())
            f->closeForFrame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScriptedDialogs& dialogs() { return tdb.dialogs(); }
    QString panel(int n) { return frame.statusPanels().panelText(n); }
};

template <class T>
T* Child(QObject* form, const char* name) {
    T* w = form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Lets what a form does once an event is over run (a box's refusal after it was left, the focus
// it takes back).
inline void LetEventsEnd() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

inline void SendFocus(QWidget* w, QEvent::Type type) {
    QFocusEvent ev(type, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(w, &ev);
}

// Types into a box and leaves it, as a person tabbing out would.
inline void TypeAndLeave(QLineEdit* box, const QString& text) {
    SendFocus(box, QEvent::FocusIn);
    box->setText(text);
    SendFocus(box, QEvent::FocusOut);
}

inline void Click(QObject* form, const char* button) {
    if (auto* b = Child<QAbstractButton>(form, button))
        b->click();
}

// Runs `interact` once the waiting entry started by `enter` is up (a form left open after it is
// closed by the harness's watchdog, and the test fails).
inline void WhileWaiting(const char* formName, const std::function<void(shell::FormBase*)>& interact,
                         const std::function<void()>& enter) {
    const QString name = QString::fromLatin1(formName);
    QTimer::singleShot(0, [name, interact] {
        shell::FormBase* f = shell::FormBase::loaded(name);
        EXPECT_NE(f, nullptr) << name.toStdString();
        if (f)
            interact(f);
    });
    enter();
}

// The shown cells of every row, as displayed (`trimmed`: without the blanks around them).
inline std::vector<std::vector<std::string>> GridTexts(shell::Grid* grid, bool trimmed = false) {
    std::vector<std::vector<std::string>> rows;
    auto& m = grid->model();
    for (int r = 0; r < m.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < m.columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                row.push_back((trimmed ? m.displayText(r, c).trimmed() : m.displayText(r, c)).toStdString());
        rows.push_back(row);
    }
    return rows;
}

// The names of the next `count` widgets Tab reaches after `from`, as the focus chain orders them.
inline std::vector<std::string> TabChain(QWidget* from, std::size_t count) {
    std::vector<std::string> names;
    for (QWidget* w = from->nextInFocusChain(); w != from && names.size() < count; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            names.push_back(w->objectName().toStdString());
    return names;
}

}  // namespace tarvi::test
