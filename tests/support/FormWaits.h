// Forms a test waits on, and forms a step may have closed.
#pragma once

#include "support/WaitBound.h"
#include "shell/FormBase.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace tarvi::test {

// A form a test enters waits for it (its entry runs an event loop until it unloads): one still
// open past the wait bound fails the test, with its name, and is closed for the frame, the most
// recently opened first, so that a broken driver costs seconds, not the run's timeout. Each form
// has its own bound, however many waits the test goes through.
class FormWatchdog {
public:
    FormWatchdog() {
        QObject::connect(&tick_, &QTimer::timeout, [this] { check(); });
        tick_.start(100);
    }

private:
    struct Open {
        QPointer<shell::FormBase> form;
        QElapsedTimer since;
    };

    void check() {
        std::erase_if(open_, [](const Open& o) { return !o.form || o.form->isUnloaded(); });
        for (shell::FormBase* f : shell::FormBase::allLoaded())
            if (std::none_of(open_.begin(), open_.end(), [f](const Open& o) { return o.form == f; })) {
                open_.push_back({f, {}});
                open_.back().since.start();
            }
        std::vector<QPointer<shell::FormBase>> overdue;
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            if (it->since.elapsed() >= std::chrono::milliseconds(kWaitBound).count())
                overdue.push_back(it->form);
        for (const QPointer<shell::FormBase>& f : overdue) {
            if (!f || f->isUnloaded())
                continue;
            ADD_FAILURE() << f->formName().toStdString() << " was still open after " << kWaitBound.count()
                          << " s: nothing closed it (its driver failed, or ran before it opened)";
            f->closeForFrame();
        }
    }

    QTimer tick_;
    std::vector<Open> open_;
};

// Whether a form that the step before may have closed (and the frame since deleted) is there and
// open: asserted before the form is used again, so a way out that closed it when it should not
// fails the test instead of crashing it.
template <class Form>
::testing::AssertionResult StillOpen(const QPointer<Form>& form) {
    if (!form)
        return ::testing::AssertionFailure() << "the form is gone";
    if (form->isUnloaded())
        return ::testing::AssertionFailure() << form->formName().toStdString() << " has closed";
    return ::testing::AssertionSuccess();
}

}  // namespace tarvi::test
