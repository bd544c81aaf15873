// How long a test may leave something waiting on it. A test drives what waits (a form entered
// through its waiting entry, a modal dialog) from a timer or callback set up before the wait
// begins; when that driver fails (an assertion ended it early, it ran before the wait began,
// what it meant to press is not there), the wait would hang the whole run. Past this bound the
// wait fails the test, naming what waited, and is broken.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace tarvi::test {

inline constexpr std::chrono::seconds kWaitBound{10};

// Qt's own modal dialogs (a message, file or print dialog) left open past the bound: on for
// every test (test_main).
class ModalDialogWatch {
public:
    ModalDialogWatch();

private:
    void check();

    QTimer tick_;
    QPointer<QWidget> shown_;
    QElapsedTimer since_;
};

}  // namespace tarvi::test
