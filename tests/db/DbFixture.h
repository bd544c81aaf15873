// A fresh encrypted data file per test, with small tables of the declared types the schema uses.
#pragma once

#include "db/Database.h"
#include "db/Recordset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tarvi::db::test {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Opens the file at path() with the fixed test key and true as the third argument; a
        // failed open stops the test and prints the open's message.
        auto r = Database::open(path(), "test-key", true);
        ASSERT_TRUE(r.db) << r.message;
        db_ = std::move(r.db);
    }
    std::string path() const { return dir_.filePath("GX_DATA.MDB").toStdString(); }
    std::string file(const char* name) const { return dir_.filePath(name).toStdString(); }
    Database& db() { return *db_; }
    // A second connection to the same file, opened with false as the third argument; a failed open
    // is recorded but the test goes on, and the result may be null.
    std::unique_ptr<Database> openSecond() {
        auto r = Database::open(path(), "test-key", false);
        EXPECT_TRUE(r.db) << r.message;
        return std::move(r.db);
    }
    // A rejected statement fails the test with the engine's last error and the SQL; the assertion
    // only leaves this helper, so the caller keeps running.
    void exec(const std::string& sql) { ASSERT_TRUE(db_->exec(sql)) << db_->lastError() << "\n" << sql; }

    // A taxpayer-like table: numeric key, text and money fields, a descending second index.
    void makePeople() {
        exec("CREATE TABLE PEOPLE (Nro INTEGER, Agent TEXT(10) COLLATE RTRIM, Name TEXT(40) COLLATE RTRIM, "
             "Kind SMALLINT, Cuit CURRENCY, Rate DOUBLE, Born DATE, Note TEXT COLLATE RTRIM)");
        exec("CREATE UNIQUE INDEX IPEOPLE ON PEOPLE (Nro)");
        exec("CREATE INDEX IPEOPLE2 ON PEOPLE (Agent, Kind DESC, Nro)");
    }
    void addPerson(int nro, const std::string& agent, const std::string& name, int kind) {
        // Only number, agent, name and kind vary; money and rate are 0, Born is '0100-01-01' and
        // Note is empty.
        exec("INSERT INTO PEOPLE (Nro, Agent, Name, Kind, Cuit, Rate, Born, Note) VALUES (" + std::to_string(nro) +
             ", '" + agent + "', '" + name + "', " + std::to_string(kind) + ", 0, 0, '0100-01-01', '')");
    }

    // Declared before db_, so db_ closes before the temporary folder and its file are removed.
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};

}  // namespace tarvi::db::test
