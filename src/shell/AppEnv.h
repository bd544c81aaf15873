// The program's services as every form sees them: the Context (data file, dialogs, the frame's
// status bar, today, event pump), the frame, and the count of open objects.
//
// Start-up creates one AppEnv for the run; a widget test creates its own:
//     test::TestDatabase tdb;
//     shell::Frame frame;                                  // the MDI frame (menus, status bar)
//     shell::AppEnv env(tdb.db(), tdb.dialogs(), frame);   // becomes AppEnv::current()
// A form reaches it with AppEnv::current() (or the shortcut AppContext()).
#pragma once

#include "db/Context.h"

#include <functional>
#include <memory>

namespace tarvi::shell {

class Frame;
class FileWaitNotice;

class AppEnv {
public:
    // The status sink of the Context is the frame's status bar. The data file's waits for
    // another workstation are said on screen (FileWait.h) as long as it lives.
    AppEnv(db::Database& db, Dialogs& dialogs, Frame& frame);
    ~AppEnv();
    AppEnv(const AppEnv&) = delete;
    AppEnv& operator=(const AppEnv&) = delete;

    static AppEnv& current();
    static bool exists();

    Context& context() { return ctx_; }
    db::Database& db() { return ctx_.db; }
    Dialogs& dialogs() { return ctx_.dialogs; }
    StatusSink& status() { return ctx_.status; }
    Frame& frame() { return frame_; }

    // GXObjCount: every counted form adds +1 when it loads and -1 when it unloads. When the
    // count falls to zero, the handler set here runs (start-up: close the data file, hide the
    // forms, end the program). Tests leave the default, which only records it.
    void GXObjCount(int delta);
    int openObjects() const { return count_; }
    bool lastObjectClosed() const { return reachedZero_; }
    void setOnLastObjectClosed(std::function<void()> handler) { onZero_ = std::move(handler); }

    // Set while the frame is closing: waiting forms drop their caller instead of touching it.
    bool frameClosing() const { return frameClosing_; }
    void setFrameClosing(bool closing) { frameClosing_ = closing; }

private:
    Context ctx_;
    Frame& frame_;
    std::unique_ptr<FileWaitNotice> waits_;
    int count_ = 0;
    bool reachedZero_ = false;
    bool frameClosing_ = false;
    std::function<void()> onZero_;
};

inline Context& AppContext() { return AppEnv::current().context(); }

}  // namespace tarvi::shell
