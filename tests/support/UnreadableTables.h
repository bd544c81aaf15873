// A read of a table that fails, for its scope: every statement of the connection that reads one
// of the tables named is refused by the engine as it is prepared (or prepared again: the
// statements already prepared are marked so), and the walk or seek that runs it stops on an
// error, as it does when the file cannot be read. The table, its indexes and its description
// stay, and writes that do not read it go through.
#pragma once

#include "db/Database.h"

#include <sqlcipher/sqlite3.h>

#include <set>
#include <string>

namespace tarvi::test {

class UnreadableTables {
public:
    UnreadableTables(db::Database& db, std::set<std::string> tables) : db_(db), tables_(std::move(tables)) {
        sqlite3_set_authorizer(db_.handle(), &UnreadableTables::authorize, this);
    }
    ~UnreadableTables() { sqlite3_set_authorizer(db_.handle(), nullptr, nullptr); }
    UnreadableTables(const UnreadableTables&) = delete;
    UnreadableTables& operator=(const UnreadableTables&) = delete;

    // How many statements were refused so far.
    int refused() const { return refused_; }

private:
    static int authorize(void* self, int action, const char* table, const char*, const char*, const char*) {
        auto* me = static_cast<UnreadableTables*>(self);
        if (action != SQLITE_READ || !table)
            return SQLITE_OK;
        std::string upper(table);
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (!me->tables_.count(upper))
            return SQLITE_OK;
        ++me->refused_;
        return SQLITE_DENY;
    }

    db::Database& db_;
    std::set<std::string> tables_;  // in capitals
    int refused_ = 0;
};

}  // namespace tarvi::test
