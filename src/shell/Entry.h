// A typed entry point into an object of a later subsystem. Forms call an object above them in
// the build through its entry; the program's assembly fills the entries at start-up, so no
// include runs upward. An empty entry shows the plain box "Opcion no disponible", leaves the
// parameters as passed and returns false.
#pragma once

#include "common/Dialogs.h"

#include <functional>
#include <utility>

namespace tarvi::shell {

template <class... Args>
class Entry {
public:
    // Forms return true once they have run; RCONSTANCIA returns whether output was produced.
    using Function = std::function<bool(Args&...)>;

    explicit Entry(const char* name) : name_(name) {}
    const char* name() const { return name_; }
    void fill(Function fn) { fn_ = std::move(fn); }
    void clear() { fn_ = nullptr; }
    bool filled() const { return static_cast<bool>(fn_); }

    bool operator()(Dialogs& dialogs, Args&... args) const {
        if (!fn_) {
            dialogs.message("Opcion no disponible", BoxIcon::None);
            return false;
        }
        // A copy, so an entry replaced while its form is open stays alive until it returns.
        Function fn = fn_;
        return fn(args...);
    }

private:
    const char* name_;
    Function fn_;
};

}  // namespace tarvi::shell
