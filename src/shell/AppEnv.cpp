#include "shell/AppEnv.h"

#include "db/FileFault.h"

#include "shell/FileWait.h"
#include "shell/Frame.h"
#include "shell/Later.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <cassert>

namespace tarvi::shell {

namespace {
AppEnv* g_current = nullptr;
}

AppEnv::AppEnv(db::Database& db, Dialogs& dialogs, Frame& frame)
    : ctx_{db, dialogs, frame.statusPanels()}, frame_(frame), waits_(std::make_unique<FileWaitNotice>(db)) {
    ctx_.pumpEvents = [] { QCoreApplication::processEvents(); };
    // A read the file refused is said once per event, after the running code has returned,
    // never turned into "no rows". The engine's words about it are in the log.
    // A form or job that says the failure in its own words (db::ShowReadFault) has told it.
    db.setReadFailureReport([&db](bool, const std::string&) {
        const std::string text = db::ReadFailureNotice(db.readFailureCode());
        const std::uint64_t failure = db.readFailureNumber();
        Later(nullptr, [text, failure] {
            if (AppEnv::exists() && !AppEnv::current().db().readFailureWasTold(failure))
                AppEnv::current().dialogs().message(text, BoxIcon::Critical);
        });
    });
    g_current = this;
}

AppEnv::~AppEnv() {
    ctx_.db.setReadFailureReport({});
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
