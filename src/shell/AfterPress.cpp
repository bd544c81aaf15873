#include "shell/AfterPress.h"

#include "shell/AppFilter.h"
#include "shell/Later.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QApplication>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace tarvi::shell {

namespace {

// Watches the application for the end of the press held now, then hands each waiting judgement
// to the event loop, to run after the release has been delivered (and the click it makes), with
// where the release was made when the program saw it.
class ReleaseWait : public QObject {
public:
    static ReleaseWait& instance() {
        static auto* wait = new ReleaseWait;  // lives as long as the application's events
        return *wait;
    }

    void add(QObject* context, std::function<void(std::optional<QPoint>)> judge) {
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
        if (type == QEvent::MouseButtonRelease && !MouseHeld())
            handOver(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        else if (upAgain)
            handOver(std::nullopt);
        return false;
    }

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void(std::optional<QPoint>)> judge;
    };

    void handOver(std::optional<QPoint> releasedAt) {
        QCoreApplication::instance()->removeEventFilter(this);
        for (Waiting& w : std::exchange(waiting_, {}))
            if (w.context)
                Later(w.context, [judge = std::move(w.judge), releasedAt] { judge(releasedAt); });
    }

    std::vector<Waiting> waiting_;
};

bool Over(const QWidget* widget, std::optional<QPoint> at) {
    return widget && at && widget->rect().contains(widget->mapFromGlobal(*at));
}

// What happened since a press took the focus from a box: the control that got it, and whether a
// release, a message box or a form came before the press reached that control. And, while the
// focus is on its way there, the box being left.
class PressWatch : public QObject {
public:
    static PressWatch& instance() { return ApplicationFilter<PressWatch>(); }

    PressFate fate(const QWidget* button) {
        const Arm arm = std::exchange(arm_, {});
        if (!arm.to || arm.to != button)
            return PressFate::AsMade;
        if (arm.formShown)
            return PressFate::Nothing;  // a form came between the press and its click
        if (MouseHeld())  // the release is still to come
            return arm.messageShown ? PressFate::ClickAtRelease : PressFate::AsMade;
        if (arm.messageShown)
            return PressFate::Click;  // the message box took the release
        if (arm.released)
            return Over(button, arm.releasedAt) ? PressFate::Click : PressFate::Nothing;
        return PressFate::AsMade;
    }

    QWidget* boxLeft() const {
        return leaving_.to && leaving_.to == QApplication::focusWidget() ? leaving_.from.data() : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A new press on the program's windows starts afresh (not one on a message box up
            // meanwhile: its button closes the box, and the press it interrupted goes on). Only a
            // left press clicks a button.
            if (watched->isWindowType() ? !QApplication::activeModalWidget()
                                        : static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                arm_ = {};
            break;
        case QEvent::MouseButtonRelease:
            if (watched->isWindowType() && arm_.to && !arm_.released) {
                arm_.released = true;
                arm_.releasedAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            }
            break;
        case QEvent::FocusOut:
            // Seen before the box's own rules: the focus has already gone where the press was made.
            // (Styles watching the widgets are sent the focus events too: only a widget's counts.)
            if (watched->isWidgetType() && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                arm_ = {};
                arm_.to = QApplication::focusWidget();
                leaving_ = {static_cast<QWidget*>(watched), QApplication::focusWidget()};
            }
            break;
        case QEvent::FocusIn:
            // The focus arrived where it went (the press's control, or where a rule sent it). A
            // window coming and going (a message box) gives the focus back and leaves it.
            if (watched->isWidgetType() && IsOwnFocusMove(static_cast<QFocusEvent*>(event)->reason()))
                leaving_ = {};
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w->isModal())
                arm_.messageShown = true;
            else if (qobject_cast<QMdiSubWindow*>(watched))
                arm_.formShown = true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool IsOwnFocusMove(Qt::FocusReason reason) {
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
               reason != Qt::MenuBarFocusReason;
    }

    struct Arm {
        QPointer<QWidget> to;
        bool released = false;
        std::optional<QPoint> releasedAt;
        bool messageShown = false;
        bool formShown = false;
    };
    struct Leaving {
        QPointer<QWidget> from;
        QPointer<QWidget> to;
    };
    Arm arm_;
    Leaving leaving_;
};

}  // namespace

bool MouseHeld() { return QGuiApplication::mouseButtons() != Qt::NoButton; }

void AfterPress(QObject* context, std::function<void()> judge) {
    if (MouseHeld())
        ReleaseWait::instance().add(context, [judge = std::move(judge)](std::optional<QPoint>) { judge(); });
    else
        Later(context, std::move(judge));
}

namespace {
void WhenQuestionsOver(QPointer<QObject> context, std::function<bool()> busy, std::function<void()> act) {
    if (!context)
        return;
    if (busy() || QApplication::activeModalWidget()) {
        QObject* at = context.data();
        QTimer::singleShot(100, at, [context, busy = std::move(busy), act = std::move(act)]() mutable {
            WhenQuestionsOver(context, std::move(busy), std::move(act));
        });
        return;
    }
    act();
}
}  // namespace

void AfterPressAndQuestions(QObject* context, std::function<bool()> busy, std::function<void()> act) {
    QPointer<QObject> ctx(context);
    AfterPress(context, [ctx, busy = std::move(busy), act = std::move(act)]() mutable {
        WhenQuestionsOver(ctx, std::move(busy), std::move(act));
    });
}

void AtRelease(QWidget* widget, std::function<void(bool over)> act) {
    QPointer<QWidget> w(widget);
    ReleaseWait::instance().add(widget, [w, act = std::move(act)](std::optional<QPoint> at) { act(Over(w, at)); });
}

void WatchPresses() { (void)PressWatch::instance(); }

PressFate FateOfPress(const QWidget* button) { return PressWatch::instance().fate(button); }

QWidget* BoxLeftByPress() { return PressWatch::instance().boxLeft(); }

}  // namespace tarvi::shell
