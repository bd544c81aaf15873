// What every procedure is given: the data file and the small services around it.
// Forms pass the program's own; tests pass doubles.
#pragma once

#include "common/Date.h"
#include "common/Dialogs.h"
#include "common/Money.h"
#include "db/Database.h"

#include <functional>
#include <string>

namespace tarvi {

// The three panels of the frame's status bar (1 mode word, 2 "Done", 3 progress text).
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void setPanel(int panel, const std::string& text) = 0;
};

class NullStatus : public StatusSink {
public:
    void setPanel(int, const std::string&) override {}
};

struct Context {
    db::Database& db;
    Dialogs& dialogs;
    StatusSink& status;
    // Today's date; tests fix it.
    std::function<Date()> today = [] { return Date::today(); };
    // Lets pending window messages run during long loops (nothing when headless).
    std::function<void()> pumpEvents = [] {};
};

// Shows an OK box once the connection's write transaction has ended, at once when none is open:
// a procedure that runs inside its caller's transaction speaks after the caller's commit.
inline void TellAfterWrite(Context& ctx, std::string text, BoxIcon icon = BoxIcon::Information) {
    Dialogs& dialogs = ctx.dialogs;
    ctx.db.whenWriteEnds([&dialogs, text = std::move(text), icon] { dialogs.message(text, icon); });
}

}  // namespace tarvi
