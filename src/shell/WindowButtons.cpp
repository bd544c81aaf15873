/*
 * Maps a widget to the form it belongs to, counting a maximized window's buttons and icon in the
 * menu bar's corners as part of that window. FormUnder asks WindowOfMenuBarButtons first, then
 * walks up the parents to the nearest FormBase or framing QMdiSubWindow.
 */
#include "shell/WindowButtons.h"

#include "shell/FormBase.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace tarvi::shell {

// Walks up from w to the ancestor whose parent is a menu bar; only the first such ancestor is
// judged.
QMdiSubWindow* WindowOfMenuBarButtons(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        auto* bar = qobject_cast<QMenuBar*>(p->parentWidget());
        if (!bar)
            continue;
        // A child of the bar that is not one of its corner widgets, such as a menu, belongs to no
        // window.
        if (p != bar->cornerWidget(Qt::TopLeftCorner) && p != bar->cornerWidget(Qt::TopRightCorner))
            return nullptr;
        // Each maximized window knows its own buttons; the active one may show none.
        auto* area = bar->window()->findChild<QMdiArea*>();
        // Without an MDI area under the bar's window the list is empty and the result is nullptr.
        for (QMdiSubWindow* sub : area ? area->subWindowList() : QList<QMdiSubWindow*>())
            if (sub->maximizedButtonsWidget() == p || sub->maximizedSystemMenuIconWidget() == p)
                return sub;
        return nullptr;
    }
    return nullptr;
}

FormBase* FormUnder(QWidget* w) {
    if (QMdiSubWindow* sub = WindowOfMenuBarButtons(w))
        return qobject_cast<FormBase*>(sub->widget());
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* form = qobject_cast<FormBase*>(p))
            return form;
        // A subwindow reached before any form means w is on its frame, so the form is the window's
        // content widget.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p))
            return qobject_cast<FormBase*>(sub->widget());
    }
    return nullptr;
}

}  // namespace tarvi::shell
