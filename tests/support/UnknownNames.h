// Every test fails on a table, index or field name the data file does not have. A test that
// takes a name away on purpose (drops a table) collects them here instead, for its scope.
#pragma once

#include "db/Recordset.h"

#include <string>
#include <vector>

namespace tarvi::test {

class HeardUnknownNames {
public:
    HeardUnknownNames()
        : previous_(db::SetUnknownNameHandler([this](const std::string& what) { names_.push_back(what); })) {}
    ~HeardUnknownNames() { db::SetUnknownNameHandler(std::move(previous_)); }
    HeardUnknownNames(const HeardUnknownNames&) = delete;
    HeardUnknownNames& operator=(const HeardUnknownNames&) = delete;

    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    db::UnknownNameHandler previous_;
};

}  // namespace tarvi::test
