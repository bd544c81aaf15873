#include "shell/PressGuard.h"

#include "shell/AppFilter.h"
#include "shell/Boxes.h"
#include "shell/FormBase.h"
#include "shell/WindowButtons.h"
#include "shell/Later.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace tarvi::shell {

namespace {

// The widget a window's events go to.
QWidget* TopLevelOf(const QWindow* window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// Application filters see a press at its window, before the window hands it to the widget under
// the mouse and the focus moves there: the one moment a press can still be judged whole.
class PressGuardFilter : public QObject {
public:
    static PressGuardFilter& instance() { return ApplicationFilter<PressGuardFilter>(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return swallowing_ || judgePress(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            if (!swallowing_)
                return false;
            if (QGuiApplication::mouseButtons() == Qt::NoButton)
                sayRefusal();
            return true;
        default:
            return false;
        }
    }

private:
    bool judgePress(QWindow* window, const QMouseEvent* press) {
        // A message box or a pop-up (calculator, calendar, list) takes its own presses.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return false;
        QWidget* top = TopLevelOf(window);
        if (!top)
            return false;
        QWidget* target = top->childAt(press->position().toPoint());
        if (!target)
            target = top;
        if (QMdiSubWindow* sub = WindowOfMenuBarButtons(target))
            target = sub;  // a press on the window's frame
        FormBase* form = FormUnder(target);
        // A form waiting for the one it called takes no press of its own: the frame brings the
        // called form forward, and no box is left.
        if (!form || form->isUnloaded() || !form->isEnabled())
            return false;
        auto* box = qobject_cast<TextBox*>(QApplication::focusWidget());
        const bool refused = box && box->window() == top && box != target && !box->isAncestorOf(target) &&
                             !box->refusal().empty();
        const bool wayOut = press->button() == Qt::LeftButton && form->pressLeavesBoxAlone(target);
        if (refused && !(wayOut && FormUnder(box) == form)) {
            swallowing_ = true;
            refusing_ = box;
            return true;
        }
        if (wayOut)
            form->beginWayOut();
        return false;
    }

    void sayRefusal() {
        swallowing_ = false;
        QPointer<TextBox> box = std::exchange(refusing_, nullptr);
        if (box)
            Later(box, [box] {
                if (box)
                    box->refusesLeaving();
            });
    }

    bool swallowing_ = false;
    QPointer<TextBox> refusing_;
};

}  // namespace

void GuardPresses() { (void)PressGuardFilter::instance(); }

}  // namespace tarvi::shell
