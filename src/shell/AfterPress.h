// The seam between a mouse press and what a box says when the press takes the focus from it.
//
// A press on a button takes the focus from the box at once, long before the button acts on the
// release. Were the box to speak on the press, its message would swallow the release: a person
// holding "Cancelar" a quarter of a second would see the form refuse to close, and a click on
// "Grabar" would do nothing. So
//  - a box's refusal made on such a leave waits for the release and for what the release did
//    (the form may be gone by then): AfterPress;
//  - a form's leave rule that must speak at once (it computes what the click will read) lets
//    the click act after its message: PressLostItsRelease tells the button that its press
//    arrives with its release already taken by the message.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace tarvi::shell {

// Whether a mouse button is held down now (the leave under way was caused by a press).
bool MouseHeld();

// Runs `judge` once the events under way are over: at once after them when no mouse button is
// held, else after the release of the press that is held and the events it caused. Nothing runs
// when `context` is gone by then.
void AfterPress(QObject* context, std::function<void()> judge);

// Starts watching the application's presses, releases and message boxes (once; idempotent).
void WatchPresses();

// For a press arriving at `button`: whether the focus moved to it by this very press and, while
// the box it left spoke, the release was taken (or a message box came up, which takes it). The
// answer is given once per press.
bool PressLostItsRelease(const QWidget* button);

}  // namespace tarvi::shell
