// What a mouse press on a form means to the box that has the focus, decided before the press
// reaches any widget (so before it moves the focus or pastes anything):
//  - a press on a form's way out (its cancel button, a button that closes it, its window's close
//    box) leaves the form, and a press on its window's frame (title bar, its buttons, borders;
//    a maximized window's buttons in the menu bar) handles the window: neither is a leave of the
//    box the person is in, so no leave rule of it runs, no form opens from one, and the focus
//    comes back to it (FormBase::beginWayOut);
//  - any other press on a form while the focused box holds a text it refuses is the person
//    leaving that box: refused. The press lands nowhere (neither its focus move, nor its click,
//    nor a middle-button paste) and the box says its refusal once the button is up.
#pragma once

namespace tarvi::shell {

// Starts watching the presses on the program's windows (once; idempotent).
void GuardPresses();

}  // namespace tarvi::shell
