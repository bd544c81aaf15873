// A window that waits for the person's answer (a message box, a question) or that says the
// program waits is never left minimized. Some window managers offer its minimize button whatever the window asks, and
// minimizing it minimizes the program with it: the box nobody sees would hold the program.
#pragma once

class QWidget;

namespace tarvi::shell {

// From now on, a minimize of `window` is undone at once, and the program's windows it took with
// it are shown again as they were (maximized stays maximized).
void KeepFromMinimizing(QWidget& window);

}  // namespace tarvi::shell
