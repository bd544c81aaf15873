// Work the program leaves for after the code that runs now (a box after a write ends, a
// judgement after a press, a focus move after a window change). It runs from the event loop,
// never inside a wait for the data file: the wait lets the windows paint, and work run there
// would start under the wait (a box opened there would take input the wait sets aside).
#pragma once

#include <QObject>

#include <functional>

namespace tarvi::shell {

// Runs `work` once the events posted before it are done, as long as `context` lives (none: the
// application). Reached during a wait, it is held and runs once the wait is over.
void Later(QObject* context, std::function<void()> work);

// While one lives (the wait's pass over the events), work due is held, in its order.
class LaterHeld {
public:
    LaterHeld();
    ~LaterHeld();
    LaterHeld(const LaterHeld&) = delete;
    LaterHeld& operator=(const LaterHeld&) = delete;
};

// Posts the held work again, in its order (the wait is over).
void ReleaseHeldWork();

}  // namespace tarvi::shell
