// The buttons (minimize, restore, close) and the icon of a maximized child window are drawn in the
// corners of the frame's menu bar, not on the window: they are that window's frame all the same.
// The window they belong to need not be the active one: a form opened over a maximized one keeps
// its own size, and the maximized one's buttons stay in the bar while it waits beneath.
#pragma once

class QMdiSubWindow;
class QWidget;

namespace tarvi::shell {

class FormBase;

// The maximized window whose buttons or icon `w` is (or stands on, in the menu bar's corners);
// nullptr for any other widget.
QMdiSubWindow* WindowOfMenuBarButtons(const QWidget* w);

// The form a widget stands on: inside it, on its window's frame (title bar, borders), or among
// its window's buttons in the menu bar. nullptr elsewhere (the menu bar's menus, the toolbar, the
// frame's empty area).
FormBase* FormUnder(QWidget* w);

}  // namespace tarvi::shell
