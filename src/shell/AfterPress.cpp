#include "shell/AfterPress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QApplication>
#include <QWidget>

#include <utility>
#include <vector>

namespace tarvi::shell {

namespace {

// Watches the application for the end of the press held now, then hands each waiting judgement
// to the event loop, to run after the release has been delivered (and the click it makes).
class ReleaseWait : public QObject {
public:
    static ReleaseWait& instance() {
        static auto* wait = new ReleaseWait;  // lives as long as the application's events
        return *wait;
    }

    void add(QObject* context, std::function<void()> judge) {
        if (waiting_.empty())
            QCoreApplication::instance()->installEventFilter(this);
        waiting_.push_back({context, std::move(judge)});
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A release the program never saw (taken by a message box, or outside its windows) shows
        // as a move or a key with no button held.
        const bool upAgain = (type == QEvent::MouseMove || type == QEvent::HoverMove || type == QEvent::KeyPress) &&
                             !MouseHeld();
        if (type == QEvent::MouseButtonRelease || upAgain)
            handOver();
        return false;
    }

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> judge;
    };

    void handOver() {
        QCoreApplication::instance()->removeEventFilter(this);
        for (Waiting& w : std::exchange(waiting_, {}))
            if (w.context)
                QTimer::singleShot(0, w.context, std::move(w.judge));
    }

    std::vector<Waiting> waiting_;
};

// What happened since the last press took the focus from a box: the control that got it, and
// whether a release or a message box came before the press reached that control.
class PressWatch : public QObject {
public:
    static PressWatch& instance() {
        static auto* watch = [] {
            auto* w = new PressWatch;
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        return *watch;
    }

    bool lostRelease(const QWidget* button) {
        const bool lost = armed_ && armed_ == button && (released_ || messageShown_);
        armed_ = nullptr;
        return lost;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusOut:
            // Seen before the box's own rules: the focus has already gone where the press was made.
            // (Styles watching the widgets are sent the focus events too: only a widget's counts.)
            if (watched->isWidgetType() && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                armed_ = QApplication::focusWidget();
                released_ = messageShown_ = false;
            }
            break;
        case QEvent::MouseButtonRelease:
            released_ = true;
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w->isModal())
                messageShown_ = true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> armed_;
    bool released_ = false;
    bool messageShown_ = false;
};

}  // namespace

bool MouseHeld() { return QGuiApplication::mouseButtons() != Qt::NoButton; }

void AfterPress(QObject* context, std::function<void()> judge) {
    if (MouseHeld())
        ReleaseWait::instance().add(context, std::move(judge));
    else
        QTimer::singleShot(0, context, std::move(judge));
}

void WatchPresses() { (void)PressWatch::instance(); }

bool PressLostItsRelease(const QWidget* button) { return PressWatch::instance().lostRelease(button); }

}  // namespace tarvi::shell
