/*
 * Queues work to run later from the event loop on a context object, or on the application when
 * there is none. While any LaterHeld exists, a global counter diverts work that comes due into a
 * list, in its order. ReleaseHeldWork then posts that list again, dropping work whose context was
 * destroyed meanwhile.
 */
#include "shell/Later.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <utility>
#include <vector>

namespace tarvi::shell {

namespace {

struct Held {
    QPointer<QObject> context;
    // Tells work queued for the application (no context) apart from work whose context has since
    // been destroyed, since both leave the guard null.
    bool hadContext = false;
    std::function<void()> work;
};

int g_holding = 0;
std::vector<Held>& HeldWork() {
    static std::vector<Held> held;
    return held;
}

void Post(QObject* context, std::function<void()> work) {
    QObject* target = context ? context : QCoreApplication::instance();
    // With neither a context nor an application, the work is dropped.
    if (!target)
        return;
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    QMetaObject::invokeMethod(
        target,
        [guard, hadContext, work = std::move(work)]() mutable {
            // The holding check happens when the queued call runs, not when it is posted.
            if (g_holding > 0) {
                HeldWork().push_back({guard, hadContext, std::move(work)});
                return;
            }
            work();
        },
        Qt::QueuedConnection);
}

}  // namespace

void Later(QObject* context, std::function<void()> work) { Post(context, std::move(work)); }

LaterHeld::LaterHeld() { ++g_holding; }
LaterHeld::~LaterHeld() { --g_holding; }

void ReleaseHeldWork() {
    // std::exchange empties the list before posting, and each Post queues the work behind events
    // already pending. Work still held when it runs goes back into the list.
    for (Held& h : std::exchange(HeldWork(), {}))
        if (!h.hadContext || h.context)
            Post(h.context.data(), std::move(h.work));
}

}  // namespace tarvi::shell
