// A data file that is not ours is refused with a message naming it, and left as it was.
#include "db/DataFile.h"
#include "db/Database.h"
#include "db/DataFileUse.h"
#include "db/Schema.h"

#include "common/Leftovers.h"

#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tarvi;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The names of the folder's files, sorted.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A data file made in `folder` by a first start, and another workstation's connection on it.
std::unique_ptr<db::Database> StartedWithAnotherWorkstation(const std::string& folder) {
    EXPECT_TRUE(db::OpenDataFile(folder, "clave").db);
    auto other = db::Database::open(folder + "/GX_DATA.MDB", "clave");
    EXPECT_TRUE(other.db) << other.message;
    return std::move(other.db);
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

TEST(DataFile, ReadOnlyFileOrFolderIsRefusedAtStartNamingTheFile) {
    for (const bool folderReadOnly : {false, true}) {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        const fs::path file = folder / "GX_DATA.MDB";
        ASSERT_TRUE(db::OpenDataFile(folder.string(), "clave").db);
        const std::string before = readAll(file);
        const fs::path locked = folderReadOnly ? folder : file;
        fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        auto r = db::OpenDataFile(folder.string(), "clave");
        fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_FALSE(r.db) << folderReadOnly;
        EXPECT_NE(r.message.find(file.string()), std::string::npos) << r.message;
        EXPECT_EQ(readAll(file), before);
    }
}

// A first start killed at any moment leaves either no data file or a whole one: the next
// start opens (or makes) it.
TEST(DataFile, FirstStartKilledAtAnyMomentStartsAgain) {
    using Clock = std::chrono::steady_clock;
    QTemporaryDir probe;
    const auto t0 = Clock::now();
    ASSERT_TRUE(db::OpenDataFile(probe.path().toStdString(), "clave").db);
    const auto full = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    constexpr int kSteps = 16;
    for (int step = 0; step < kSteps; ++step) {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto r = db::OpenDataFile(folder, "clave");
            ::_exit(r.db ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(full * step / kSteps));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        auto again = db::OpenDataFile(folder, "clave");
        ASSERT_TRUE(again.db) << "killed after " << full * step / kSteps << " us: " << again.message;
        EXPECT_TRUE(again.db->hasTable("MAESTRO"));
        again.db.reset();
        // What the killed start was making is gone with it: only the data file is left.
        EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"GX_DATA.MDB"}))
            << "killed after " << full * step / kSteps << " us";
    }
}

// A new file another workstation's start is still making is not a leftover: its maker holds
// it. Files of other names are never touched.
TEST(DataFile, AStartRemovesOnlyTheLeftoversNobodyIsWriting) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    ASSERT_TRUE(db::OpenDataFile(folder.string(), "clave").db);
    for (const char* name : {"GX_DATA.MDB.4343.nuevo", "GX_DATA.MDB.4343.nuevo-journal", "GX_DATA.MDB.77.nuevo-journal",
                             "GX_DATA.MDB.bak", "OTRO.MDB.55.nuevo"})
        std::ofstream(folder / name) << "x";
    const WriterLock making = WriterLock::creating((folder / "GX_DATA.MDB.4242.nuevo").string());
    ASSERT_TRUE(making.held());
    std::ofstream(folder / "GX_DATA.MDB.4242.nuevo-journal") << "x";

    ASSERT_TRUE(db::OpenDataFile(folder.string(), "clave").db);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"GX_DATA.MDB", "GX_DATA.MDB.4242.nuevo", "GX_DATA.MDB.4242.nuevo-journal",
                                              "GX_DATA.MDB.bak", "OTRO.MDB.55.nuevo"}));
}

// A start that has to write (the first of this build: its version row) while another
// workstation writes waits for it, and says so while it waits (the program shows that on
// screen); once the file is free the start goes on. After the start the notice is no longer
// called. A start with nothing to write does not wait for the other's write at all.
TEST(DataFile, AStartThatWaitsForAnotherWorkstationsWriteSaysSo) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const auto other = StartedWithAnotherWorkstation(folder);
    ASSERT_TRUE(other->begin());
    {
        int notices = 0;
        auto r = db::OpenDataFile(folder, "clave", Date(2030, 1, 2), [&](db::FileWait) { ++notices; });
        ASSERT_TRUE(r.db) << r.message;
        EXPECT_EQ(notices, 0);
    }
    other->rollback();
    ASSERT_TRUE(other->exec("DELETE FROM SISTEMA"));
    ASSERT_TRUE(other->begin());
    int notices = 0;
    auto r = db::OpenDataFile(folder, "clave", Date(2030, 1, 2), [&](db::FileWait wait) {
        EXPECT_EQ(wait, db::FileWait::Writing);
        if (++notices == 1)
            other->rollback();
    });
    ASSERT_TRUE(r.db) << r.message;
    EXPECT_GE(notices, 1);
    EXPECT_EQ(other->transactionDepth(), 0) << "the start waited for the other's write to end";

    const int before = notices;
    ASSERT_TRUE(other->begin());
    r.db->setBusyTimeout(30);
    EXPECT_FALSE(r.db->begin());
    other->rollback();
    EXPECT_EQ(notices, before);
}

// The first start of this build on an older file while another workstation holds a long write:
// the upgrade waits for it, saying so, and when the other does not let go within the bound the
// start is refused naming the step, the file as it was; once the other has let go it starts.
TEST(DataFile, AStartWhoseUpgradeCannotRunIsRefusedNamingTheStep) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/GX_DATA.MDB";
    {
        auto older = db::Database::open(path, "clave", true);
        ASSERT_TRUE(older.db) << older.message;
        ASSERT_TRUE(db::CreateShippedSchema(*older.db));
    }
    auto other = db::Database::open(path, "clave");
    ASSERT_TRUE(other.db) << other.message;
    ASSERT_TRUE(other.db->exec("BEGIN IMMEDIATE"));
    int notices = 0;
    auto r = db::OpenDataFile(folder, "clave", Date(2030, 1, 2), [&](db::FileWait) { ++notices; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(r.db);
    EXPECT_GE(notices, 1) << "it said it was waiting while it waited";
    EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("no se pudo grabar la versión del sistema"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("inicie el aplicativo nuevamente"), std::string::npos) << r.message;
    ASSERT_TRUE(other.db->exec("ROLLBACK"));
    EXPECT_FALSE(other.db->hasTable("PERPADRON")) << "nothing of the upgrade was left";

    ASSERT_TRUE(other.db->exec("BEGIN IMMEDIATE"));
    r = db::OpenDataFile(folder, "clave", Date(2030, 1, 2), [&](db::FileWait) { (void)other.db->exec("ROLLBACK"); },
                         std::chrono::milliseconds(5000));
    ASSERT_TRUE(r.db) << r.message;
    EXPECT_TRUE(r.db->hasTable("PERPADRON"));
}

// A start while another workstation restores the file (holding the use lock exclusively while
// it copies) waits for it, saying so, and then opens the restored file with its own mark.
TEST(DataFile, AStartWaitsForARestoreUnderWayAndThenMarksTheFileInUse) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_TRUE(db::OpenDataFile(folder, "clave").db);
    auto restoring = std::make_unique<db::DataFileUse>(folder + "/GX_DATA.MDB");
    ASSERT_TRUE(restoring->takeExclusive());
    int notices = 0;
    auto r = db::OpenDataFile(folder, "clave", Date(2030, 1, 2), [&](db::FileWait wait) {
        // Said as what it is: the words of the refusal when the wait runs out.
        EXPECT_EQ(wait, db::FileWait::Restoring);
        EXPECT_NE(db::WaitingText(wait).find("Otra estación de trabajo está restaurando el archivo de datos"),
                  std::string::npos);
        if (++notices == 1)
            restoring.reset();
    });
    ASSERT_TRUE(r.db) << r.message;
    EXPECT_GE(notices, 1);
    EXPECT_EQ(restoring, nullptr) << "the start waited for the restore to end";
    ASSERT_NE(r.db->use(), nullptr);
    EXPECT_EQ(r.db->use()->hold(), db::DataFileUse::Hold::Shared);
    db::DataFileUse next(folder + "/GX_DATA.MDB");
    EXPECT_FALSE(next.takeExclusive());
    EXPECT_TRUE(next.refusedByAnother());
    r.db.reset();
    EXPECT_TRUE(next.takeExclusive()) << "the mark goes with the connection";
}

// Another workstation holding the file exclusively (in the middle of its commit) keeps the start
// from reading it: the start is refused in Spanish, saying what to do, with the engine's words
// left to the log.
TEST(DataFile, AStartUnderAnotherWorkstationsExclusiveLockIsRefusedSayingWhatToDo) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const auto other = StartedWithAnotherWorkstation(folder);
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    int notices = 0;
    auto r = db::OpenDataFile(folder, "clave", Date(2030, 1, 2), [&](db::FileWait) { ++notices; });
    ASSERT_TRUE(other->exec("ROLLBACK"));
    EXPECT_FALSE(r.db);
    EXPECT_GE(notices, 1) << "it said it was waiting while it waited";
    EXPECT_NE(r.message.find("reservado por otra estación de trabajo"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("inicie el aplicativo nuevamente"), std::string::npos) << r.message;
    for (const char* engine : {"database", "locked", "busy"})
        EXPECT_EQ(r.message.find(engine), std::string::npos) << r.message;
}
