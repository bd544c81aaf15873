/*
 * Gives each test a fresh data file in a temporary folder, created with the shipped schema and
 * brought up to date by the program's own upgrade run. It also fails the test for any dialog box
 * shown while that connection held the write lock. It can open a second connection to the same
 * file and run statements, asserting success.
 */
#include "TestDatabase.h"

#include "db/Pinicio.h"
#include "db/Schema.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tarvi::test {

namespace {
std::unique_ptr<db::Database> createFile(const std::string& path) {
    auto r = db::Database::open(path, db::DatabasePassword(), true);
    if (!r.db)
        throw std::runtime_error("test data file: " + r.message);
    if (!db::CreateShippedSchema(*r.db))
        throw std::runtime_error("test schema: " + r.db->lastError());
    return std::move(r.db);
}
}  // namespace

TestDatabase::TestDatabase()
    : db_(createFile(dir_.filePath("GX_DATA.MDB").toStdString())),
      ctx_{*db_, dialogs_, status_} {
    // A fixed today keeps the upgrade's dated steps the same from run to run.
    ctx_.today = [] { return Date(2024, 3, 15); };
    if (const UpgradeOutcome done = PINICIO(ctx_); !done.ok())
        throw std::runtime_error("test upgrade: " + done.failedStep);
    db_->invalidateSchema();
    // Boxes said during creation and the upgrade are dropped, so a test sees only its own.
    dialogs_.clear();
    // Every other workstation's write waits while a box is on screen inside a write transaction.
    dialogs_.onShow([this](const ScriptedDialogs::Shown& box) {
        if (db_ && db_->holdsWriteLock())
            shownWhileHolding_.push_back(box.kind + ": " + box.text);
    });
}

// Problems are reported as failures here, not thrown, so that every box is listed.
TestDatabase::~TestDatabase() {
    for (const std::string& box : shownWhileHolding_)
        ADD_FAILURE() << "shown while the data file was held for writing: " << box;
}

std::string TestDatabase::folder() const { return dir_.path().toStdString() + "/"; }
std::string TestDatabase::path() const { return dir_.filePath("GX_DATA.MDB").toStdString(); }

std::unique_ptr<db::Database> TestDatabase::openSecond() const {
    // false: the file must already exist, since the constructor created it.
    auto r = db::Database::open(path(), db::DatabasePassword(), false);
    if (!r.db)
        throw std::runtime_error("second connection: " + r.message);
    return std::move(r.db);
}

void TestDatabase::exec(const std::string& sql) {
    ASSERT_TRUE(db_->exec(sql)) << db_->lastError() << "\n" << sql;
}

}  // namespace tarvi::test
