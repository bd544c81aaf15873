/*
 * Polls the active modal widget every 100 ms and, when the same one stays open past kWaitBound,
 * fails the running test and rejects or closes it.
 */
#include "support/WaitBound.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace tarvi::test {

ModalDialogWatch::ModalDialogWatch() {
    QObject::connect(&tick_, &QTimer::timeout, [this] { check(); });
    tick_.start(100);
}

void ModalDialogWatch::check() {
    QWidget* modal = QApplication::activeModalWidget();
    // A different modal widget, or none, restarts the clock, so the bound counts from when this
    // one appeared.
    if (modal != shown_) {
        shown_ = modal;
        since_.start();
        return;
    }
    if (!modal || since_.elapsed() < std::chrono::milliseconds(kWaitBound).count())
        return;
    ADD_FAILURE() << "the dialog \"" << modal->windowTitle().toStdString() << "\" was still open after "
                  << kWaitBound.count() << " s: nothing answered it";
    // Cleared so the next tick restarts timing instead of failing again on a widget that stays
    // open.
    shown_ = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

}  // namespace tarvi::test
