// The frame and services a payment form test runs in: a fixed today, scripted reports, and the
// driver of a waiting entry.
#pragma once

#include "PaymentsTestData.h"
#include "common/ReportService.h"
#include "common/ui/ReportServiceUi.h"
#include "shell/AppEnv.h"
#include "shell/FormBase.h"
#include "shell/Frame.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTimer>
#include <functional>

namespace tarvi::test {

struct FormHarness {
    TestDatabase tdb;
    shell::Frame frame;
    shell::AppEnv env{tdb.db(), tdb.dialogs(), frame};
    ScriptedReports reports{','};
    ScopedReportService scoped{reports};
    FormHarness() {
        env.context().today = [] { return Date(2024, 3, 15); };
        frame.show();
    }
    ~FormHarness() {
        for (auto* f : shell::FormBase::allLoaded())
            f->closeForFrame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScriptedDialogs& dialogs() { return tdb.dialogs(); }
};

template <class T>
T* Child(QObject* form, const char* name) {
    T* w = form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void Click(QObject* form, const char* button) {
    if (auto* b = Child<QAbstractButton>(form, button))
        b->click();
}

// Runs `interact` once the waiting entry started by `enter` is up; a form left open after it is
// closed by force (and the test fails) so a broken interaction never hangs the run.
inline void WhileWaiting(const char* formName, const std::function<void(shell::FormBase*)>& interact,
                         const std::function<void()>& enter) {
    const QString name = QString::fromLatin1(formName);
    QTimer::singleShot(0, [name, interact] {
        shell::FormBase* f = shell::FormBase::loaded(name);
        EXPECT_NE(f, nullptr) << name.toStdString();
        if (f)
            interact(f);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [name] {
        if (shell::FormBase* f = shell::FormBase::loaded(name)) {
            ADD_FAILURE() << name.toStdString() << " left open";
            f->closeForFrame();
        }
    });
    guard.start(5000);
    enter();
}

}  // namespace tarvi::test
