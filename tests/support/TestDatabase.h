// A fresh encrypted data file in a temporary folder, with the current schema, per test.
#pragma once

#include "db/Context.h"
#include "db/Database.h"

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace tarvi::test {

class TestDatabase {
public:
    // Creates GX_DATA.MDB in a new temporary folder with the shipped schema and runs the
    // start-up upgrade, so the file has the current schema.
    TestDatabase();
    // Fails the test that showed a box while its connection held the file for writing.
    ~TestDatabase();
    db::Database& db() { return *db_; }
    Context& ctx() { return ctx_; }
    ScriptedDialogs& dialogs() { return dialogs_; }
    std::string folder() const;      // with a trailing "/"
    std::string path() const;        // the data file
    // A second connection on the same file (another workstation).
    std::unique_ptr<db::Database> openSecond() const;

    // Runs SQL and fails the test on error.
    void exec(const std::string& sql);

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
    ScriptedDialogs dialogs_;
    NullStatus status_;
    Context ctx_;
    std::vector<std::string> shownWhileHolding_;
};

}  // namespace tarvi::test
