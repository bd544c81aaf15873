#include "shell/NeverMinimized.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace tarvi::shell {

namespace {

void Unminimize(QWidget& window) {
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

QWidget* TakesActivation(QWidget& window) {
    if (!window.testAttribute(Qt::WA_ShowWithoutActivating))
        return &window;
    const QWindow* tiedTo = window.windowHandle() ? window.windowHandle()->transientParent() : nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (tiedTo && top->windowHandle() == tiedTo)
            return top;
    return nullptr;
}

class UndoMinimize : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!(window->windowState() & Qt::WindowMinimized))
            return false;
        // The window manager minimized the program's other windows with it (a box is tied to
        // the window that asked): they come back too, under the box.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window && top->isVisible())
                Unminimize(*top);
        Unminimize(*window);
        window->raise();
        // The window system gives the activation to no window after it: it goes back to the
        // window that takes it (a window shown without activating leaves it to the one it is
        // tied to).
        if (QWidget* active = TakesActivation(*window))
            active->activateWindow();
        return false;
    }
};

}  // namespace

void KeepFromMinimizing(QWidget& window) { window.installEventFilter(new UndoMinimize(&window)); }

}  // namespace tarvi::shell
