#include "shell/AppEnv.h"

#include "shell/Frame.h"

#include <QCoreApplication>
#include <cassert>

namespace tarvi::shell {

namespace {
AppEnv* g_current = nullptr;
}

AppEnv::AppEnv(db::Database& db, Dialogs& dialogs, Frame& frame)
    : ctx_{db, dialogs, frame.statusPanels()}, frame_(frame) {
    ctx_.pumpEvents = [] { QCoreApplication::processEvents(); };
    g_current = this;
}

AppEnv::~AppEnv() {
    if (g_current == this)
        g_current = nullptr;
}

AppEnv& AppEnv::current() {
    assert(g_current && "no AppEnv: start-up or the test creates one");
    return *g_current;
}

bool AppEnv::exists() { return g_current != nullptr; }

void AppEnv::GXObjCount(int delta) {
    count_ += delta;
    if (count_ != 0)
        return;
    reachedZero_ = true;
    if (onZero_)
        onZero_();
}

}  // namespace tarvi::shell
