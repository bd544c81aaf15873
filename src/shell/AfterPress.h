// The seam between a mouse press and what a box says when the press takes the focus from it.
//
// A press on a button takes the focus from the box at once, long before the button acts on the
// release. Were the box to speak on the press, its message would swallow the release: a person
// holding "Cancelar" a quarter of a second would see the form refuse to close, and a click on
// "Grabar" would do nothing. So
//  - a box's refusal made on such a leave waits for the release and for what the release did
//    (the form may be gone by then): AfterPress;
//  - a form's leave rule that must speak at once (it computes what the click will read) lets
//    the click act after its message: FateOfPress tells the button whether its press arrives
//    with its release already taken by the message (it acts as a click), with the release still
//    to come (the release decides: over the button it clicks, off it nothing), or after a form
//    the leave opened (the click is over: nothing acts);
//  - a leave rule that moves the focus on gives way to the control the press was made on:
//    BoxLeftByPress.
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

// AfterPress, then waits on while `busy` answers true or a message box or question is up (a
// click's event asking whether to leave, say), looking again every tenth of a second; runs `act`
// once they are over. Nothing runs when `context` is gone by then.
void AfterPressAndQuestions(QObject* context, std::function<bool()> busy, std::function<void()> act);

// Runs `act` once the mouse button held now comes up (and the events the release caused are
// over), telling whether it came up over `widget`; a release the program did not see counts as
// off it. Nothing runs when `widget` is gone by then.
void AtRelease(QWidget* widget, std::function<void(bool over)> act);

// Starts watching the application's presses, releases, focus moves, message boxes and forms
// (once; idempotent).
void WatchPresses();

// What a left press arriving at `button` does, when that very press moved the focus to it from a
// box whose leaving ran meanwhile. Answered once per press.
enum class PressFate {
    AsMade,          // the button takes the press; its own release clicks it, on the button only
    Click,           // the release came while the box spoke: the press acts once, as a click
    ClickAtRelease,  // a message box came and went with the button held: the window forgot the
                     // press, so the release is watched for (over the button it clicks)
    Nothing,         // the leave opened a form, or the release came off the button: no click
};
PressFate FateOfPress(const QWidget* button);

// While a press is moving the focus from a box to the control it was made on (the box's leave
// rules run then, and the control has the focus): the box being left. nullptr otherwise (keys,
// Enter, the program moving the focus, no leave under way).
QWidget* BoxLeftByPress();

}  // namespace tarvi::shell
