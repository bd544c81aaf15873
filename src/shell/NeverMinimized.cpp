#include "shell/NeverMinimized.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tarvi::shell {

namespace {

void Unminimize(QWidget& window) {
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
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
        window->activateWindow();
        return false;
    }
};

}  // namespace

void KeepFromMinimizing(QWidget& window) { window.installEventFilter(new UndoMinimize(&window)); }

}  // namespace tarvi::shell
