// A data file that is not ours is refused with a message naming it, and left as it was.
#include "db/DataFile.h"

#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tarvi;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(DataFile, RefusesFilesThatAreNotOursWithoutTouchingThem) {
    struct Case {
        const char* name;
        std::string content;  // written as the data file; "<key>" makes one with another key
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"garbage", std::string(5000, 'x')},
        {"nul bytes", std::string(4096, '\0')},
        {"other key", "<key>"},
        {"plain sqlite", "<plain>"},
        {"truncated", "<truncated>"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        const fs::path file = folder / "GX_DATA.MDB";
        if (c.content == "<key>" || c.content == "<plain>" || c.content == "<truncated>") {
            if (c.content == "<plain>") {
                sqlite3* plain = nullptr;
                ASSERT_EQ(sqlite3_open(file.c_str(), &plain), SQLITE_OK);
                ASSERT_EQ(sqlite3_exec(plain, "CREATE TABLE SISTEMA (x); CREATE TABLE MAESTRO (y)", nullptr, nullptr,
                                       nullptr),
                          SQLITE_OK);
                sqlite3_close(plain);
            } else {
                auto made = db::Database::open(file.string(), "otra clave", true);
                ASSERT_TRUE(made.db) << made.message;
                ASSERT_TRUE(made.db->exec("CREATE TABLE SISTEMA (x); CREATE TABLE MAESTRO (y)"));
                made.db.reset();
            }
            if (c.content == "<truncated>") {
                std::string whole = readAll(file);
                std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, 700);
            }
        } else {
            std::ofstream(file, std::ios::binary) << c.content;
        }
        const std::string before = readAll(file);
        auto r = db::OpenDataFile(folder.string() + "/", "K47u35Vane9");
        EXPECT_FALSE(r.db) << c.name;
        EXPECT_NE(r.message.find("GX_DATA.MDB"), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(readAll(file), before) << c.name;
    }
}

TEST(DataFile, MissingFolderIsReported) {
    auto r = db::OpenDataFile("/nonexistent/tarvi/datos/", "K47u35Vane9");
    EXPECT_FALSE(r.db);
    EXPECT_NE(r.message.find("/nonexistent/tarvi/datos"), std::string::npos);
}

TEST(DataFile, CreatedFileOpensAgainWithTheSameKeyOnly) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    {
        auto r = db::OpenDataFile(folder, "clave-a");
        ASSERT_TRUE(r.db) << r.message;
        EXPECT_TRUE(r.created);
    }
    auto again = db::OpenDataFile(folder, "clave-a");
    ASSERT_TRUE(again.db) << again.message;
    EXPECT_FALSE(again.created);
    again.db.reset();
    EXPECT_FALSE(db::OpenDataFile(folder, "clave-b").db);
}
