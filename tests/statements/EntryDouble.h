// Fills a typed entry with a recording double for one test and empties it afterwards.
#pragma once

#include <utility>

namespace tarvi::test {

template <class E>
class EntryDouble {
public:
    template <class Fn>
    EntryDouble(E& entry, Fn fn) : entry_(entry) {
        entry_.fill(std::move(fn));
    }
    ~EntryDouble() { entry_.clear(); }
    EntryDouble(const EntryDouble&) = delete;
    EntryDouble& operator=(const EntryDouble&) = delete;

private:
    E& entry_;
};

template <class E, class Fn>
EntryDouble(E&, Fn) -> EntryDouble<E>;

}  // namespace tarvi::test
