// Save and restore of the data file through the backup API, headless, with a second
// connection standing for another workstation.
#include "db/Backup.h"
#include "db/DataFile.h"
#include "db/DataFileUse.h"
#include "db/Schema.h"
#include "support/DamagedPage.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvi::db {
namespace {

namespace fs = std::filesystem;

std::string LocalityName(Database& db) {
    std::vector<std::vector<Value>> rows;
    EXPECT_TRUE(db.query("SELECT LocDes FROM LOCALIDAD WHERE LocCod = 1", {}, rows)) << db.lastError();
    return rows.empty() ? "<none>" : std::get<std::string>(rows[0][0]);
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        t_.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'GUARDADA', '')");
    }
    std::string file(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
    test::TestDatabase t_;
};

TEST_F(BackupTest, RestoreCopiesIntoTheOpenFileAndAnotherConnectionKeepsWorking) {
    const std::string backup = file("GX_DATABKP.MDB");
    ASSERT_TRUE(SaveBackup(t_.db(), backup, 1000).ok());
    ASSERT_TRUE(CheckBackup(backup, DatabasePassword()).ok());
    t_.exec("UPDATE LOCALIDAD SET LocDes = 'CAMBIADA' WHERE LocCod = 1");

    auto other = t_.openSecond();
    ASSERT_TRUE(other);
    EXPECT_EQ(LocalityName(*other), "CAMBIADA");

    const BackupOutcome restored = RestoreBackup(t_.db(), backup, DatabasePassword(), 1000);
    ASSERT_TRUE(restored.ok()) << restored.reason;
    EXPECT_EQ(LocalityName(t_.db()), "GUARDADA");
    // The other workstation sees the restored file and can still write to it.
    EXPECT_EQ(LocalityName(*other), "GUARDADA");
    EXPECT_TRUE(other->exec("UPDATE LOCALIDAD SET LocDes = 'OTRA' WHERE LocCod = 1")) << other->lastError();
    EXPECT_EQ(LocalityName(t_.db()), "OTRA");
}

TEST_F(BackupTest, ABusyFileIsWaitedOnWithinTheBoundAndReported) {
    const std::string backup = file("GX_DATABKP.MDB");
    ASSERT_TRUE(SaveBackup(t_.db(), backup, 1000).ok());
    t_.exec("UPDATE LOCALIDAD SET LocDes = 'CAMBIADA' WHERE LocCod = 1");

    auto other = t_.openSecond();
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other->exec("UPDATE LOCALIDAD SET LocDes = 'EN CURSO' WHERE LocCod = 1"));
    const BackupOutcome restored = RestoreBackup(t_.db(), backup, DatabasePassword(), 200);
    EXPECT_EQ(restored.result, BackupResult::Locked);
    EXPECT_FALSE(restored.reason.empty());
    // The other workstation's transaction is untouched and commits.
    EXPECT_TRUE(other->exec("COMMIT")) << other->lastError();
    EXPECT_EQ(LocalityName(t_.db()), "EN CURSO");
}

TEST_F(BackupTest, SaveUnderAnotherLockEndsLockedAndKeepsTheEarlierCopy) {
    const std::string backup = file("GX_DATABKP.MDB");
    ASSERT_TRUE(SaveBackup(t_.db(), backup, 1000).ok());
    const auto before = std::filesystem::file_size(backup);

    auto other = t_.openSecond();
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(other->exec("UPDATE LOCALIDAD SET LocDes = 'EN CURSO' WHERE LocCod = 1"));
    const auto start = std::chrono::steady_clock::now();
    const BackupOutcome saved = SaveBackup(t_.db(), backup, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(saved.result, BackupResult::Locked);
    EXPECT_EQ(std::filesystem::file_size(backup), before);
    EXPECT_FALSE(std::filesystem::exists(backup + ".tmp"));
    EXPECT_TRUE(other->exec("ROLLBACK"));
    ASSERT_TRUE(CheckBackup(backup, DatabasePassword()).ok());
}

// Files that are no whole data file of the program: each is refused with its reason and the
// open file keeps its data.
TEST_F(BackupTest, RestoreRefusesWhatIsNoDataFileOfTheProgram) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", [](const std::string& p) { std::ofstream{p}; }, "vacía"},
        {"text", [](const std::string& p) { std::ofstream{p} << "esto no es una base de datos"; }, "clave"},
        {"other key",
         [](const std::string& p) { ASSERT_TRUE(Database::open(p, "otra-clave", true).db->exec("CREATE TABLE X (a)")); },
         "clave"},
        {"foreign tables",
         [](const std::string& p) {
             ASSERT_TRUE(Database::open(p, DatabasePassword(), true).db->exec("CREATE TABLE X (a)"));
         },
         "falta la tabla"},
        {"no version row",
         [](const std::string& p) { ASSERT_TRUE(CreateShippedSchema(*Database::open(p, DatabasePassword(), true).db)); },
         "versión"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(("copia" + std::to_string(++n) + ".MDB").c_str());
        c.make(path);
        const BackupOutcome restored = RestoreBackup(t_.db(), path, DatabasePassword(), 200);
        EXPECT_EQ(restored.result, BackupResult::Refused);
        EXPECT_NE(restored.reason.find(c.reason), std::string::npos) << restored.reason;
        EXPECT_EQ(LocalityName(t_.db()), "GUARDADA");
    }
}

// The target file itself chosen as the copy would only wait on its own locks: it is refused at
// once and nothing changes.
TEST_F(BackupTest, ACopyThatIsTheTargetItselfIsRefusedAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    const BackupOutcome restored = RestoreBackup(t_.db(), t_.path(), DatabasePassword(), 5000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(restored.result, BackupResult::Refused);
    EXPECT_NE(restored.reason.find("es el mismo archivo de datos"), std::string::npos) << restored.reason;
    EXPECT_EQ(LocalityName(t_.db()), "GUARDADA");
}

// Each running program marks its data file in use from its open on. A restore into the file goes
// ahead only while no other program marks it, whether the restoring connection is a program's
// own (its mark goes exclusive for the copy and back to shared) or one opened for the copy alone.
TEST_F(BackupTest, ARestoreWaitsUntilNoOtherProgramMarksTheFile) {
    const std::string backup = file("GX_DATABKP.MDB");
    ASSERT_TRUE(SaveBackup(t_.db(), backup, 1000).ok());
    for (const bool restorerIsAProgram : {true, false}) {
        SCOPED_TRACE(restorerIsAProgram);
        QTemporaryDir dataDir;
        const std::string folder = dataDir.path().toStdString();
        const std::string dataFile = folder + "/GX_DATA.MDB";
        std::unique_ptr<Database> restorer = OpenDataFile(folder).db;
        ASSERT_TRUE(restorer);
        if (!restorerIsAProgram) {
            restorer.reset();
            restorer = Database::open(dataFile, DatabasePassword()).db;
            ASSERT_TRUE(restorer);
            EXPECT_EQ(restorer->use(), nullptr);
        }
        ASSERT_TRUE(restorer->exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'NUEVA', '')"));

        auto other = OpenDataFile(folder);
        ASSERT_TRUE(other.db) << other.message;
        BackupOutcome restored = RestoreBackup(*restorer, backup, DatabasePassword(), 1000);
        EXPECT_EQ(restored.result, BackupResult::InUse);
        EXPECT_NE(restored.reason.find(dataFile + " está abierto en otra estación de trabajo"), std::string::npos)
            << restored.reason;
        EXPECT_EQ(LocalityName(*restorer), "NUEVA");
        if (restorerIsAProgram) {
            ASSERT_NE(restorer->use(), nullptr);
            EXPECT_EQ(restorer->use()->hold(), DataFileUse::Hold::Shared);
        }

        other.db.reset();
        restored = RestoreBackup(*restorer, backup, DatabasePassword(), 1000);
        ASSERT_TRUE(restored.ok()) << restored.reason;
        EXPECT_EQ(LocalityName(*restorer), "GUARDADA");
        if (restorerIsAProgram) {
            ASSERT_NE(restorer->use(), nullptr);
            EXPECT_EQ(restorer->use()->hold(), DataFileUse::Hold::Shared);
            // Back to shared: another program starts beside it, and that one is seen again.
            auto third = OpenDataFile(folder);
            ASSERT_TRUE(third.db) << third.message;
            EXPECT_EQ(RestoreBackup(*restorer, backup, DatabasePassword(), 1000).result, BackupResult::InUse);
        }
    }
}

// A restore over a damaged data file that cannot complete (here: the file may not grow to the
// backup's size, as on a full disk) leaves the file as it was, damaged page and all.
TEST(RestoreOverADamagedFile, ACopyThatFailsPutsTheFileBackAsItWas) {
    QTemporaryDir targetDir, largerDir, backupDir;
    const std::string target = targetDir.path().toStdString() + "/GX_DATA.MDB";
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    ASSERT_TRUE(OpenDataFile(targetDir.path().toStdString()).db);
    {
        auto larger = OpenDataFile(largerDir.path().toStdString());
        ASSERT_TRUE(larger.db) << larger.message;
        ASSERT_TRUE(larger.db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                    "INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) SELECT i, 1, "
                                    "'LOCALIDAD NUMERO ' || i, '' FROM n"));
        ASSERT_TRUE(SaveBackup(*larger.db, backup, 1000).ok());
    }
    test::DamageTablePage(target, "PERCABE");
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(target);

    auto file = Database::open(target, DatabasePassword()).db;
    ASSERT_TRUE(file);
    std::vector<std::vector<Value>> rows;
    ASSERT_TRUE(file->query("PRAGMA page_count", {}, rows));
    ASSERT_TRUE(file->exec("PRAGMA max_page_count = " + std::to_string(std::get<std::int64_t>(rows.at(0).at(0)))));
    const BackupOutcome restored = RestoreBackup(*file, backup, DatabasePassword(), 1000);
    EXPECT_EQ(restored.result, BackupResult::Failed);
    file.reset();
    EXPECT_EQ(bytes(target), before);
    EXPECT_FALSE(fs::exists(target + ".dañado"));
}

}  // namespace
}  // namespace tarvi::db

namespace tarvi::db {
namespace {

// Runs `work` in a child process as another user (nobody, when this runs as root; else as this
// user, the files' permissions telling the rest) and gives back what it wrote; the child then
// waits until `release` is called (or the parent ends) before it ends.
class AsAnotherUser {
public:
    explicit AsAnotherUser(const std::function<std::string()>& work) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            const std::string said = work() + "\n";
            (void)!::write(fromChild[1], said.data(), said.size());
            char c;
            (void)!::read(toChild[0], &c, 1);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        release_ = toChild[1];
        char c;
        while (::read(fromChild[0], &c, 1) == 1 && c != '\n')
            said_ += c;
        ::close(fromChild[0]);
    }
    ~AsAnotherUser() { release(); }
    const std::string& said() const { return said_; }
    void release() {
        if (release_ >= 0)
            ::close(release_);
        release_ = -1;
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    std::string said_;
};

// A folder every user may enter (and, with `writable`, write into).
void OpenToEveryone(const std::string& folder, bool writable) {
    fs::permissions(folder, writable ? fs::perms::all : fs::perms::owner_all | fs::perms::group_read |
                                                           fs::perms::group_exec | fs::perms::others_read |
                                                           fs::perms::others_exec);
}

}  // namespace

// The data folder shared by two users: the second user's program marks the file in use as the
// first's does, whatever the first user's file creation mask, and the first user's restore is
// refused while it runs.
TEST(BackupUsers, AnotherUsersProgramKeepsARestoreOff) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "playing another user needs root";
    QTemporaryDir dataDir, backupDir;
    const std::string folder = dataDir.path().toStdString();
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    {
        const mode_t mask = ::umask(022);
        auto made = OpenDataFile(folder);
        ::umask(mask);
        ASSERT_TRUE(made.db) << made.message;
        ASSERT_TRUE(SaveBackup(*made.db, backup, 1000).ok());
    }
    // Shared the way a data folder for several users is: folder and file writable by all.
    OpenToEveryone(folder, true);
    fs::permissions(folder + "/GX_DATA.MDB", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                 fs::perms::group_write | fs::perms::others_read |
                                                 fs::perms::others_write);

    AsAnotherUser second([&] {
        auto opened = OpenDataFile(folder);
        if (!opened.db)
            return "error: " + opened.message;
        if (!opened.db->use() || opened.db->use()->hold() != DataFileUse::Hold::Shared)
            return std::string("sin marca");
        opened.db.release();  // kept open until the child ends
        return std::string("marcado");
    });
    EXPECT_EQ(second.said(), "marcado");
    const mode_t mask = ::umask(022);
    auto first = OpenDataFile(folder);
    ::umask(mask);
    ASSERT_TRUE(first.db) << first.message;
    const BackupOutcome refused = RestoreBackup(*first.db, backup, DatabasePassword(), 1000);
    EXPECT_EQ(refused.result, BackupResult::InUse) << refused.reason;
    second.release();
    const BackupOutcome restored = RestoreBackup(*first.db, backup, DatabasePassword(), 1000);
    EXPECT_TRUE(restored.ok()) << restored.reason;
}

// A copy this user may read but not write (another user's, or on read-only media) is checked
// and restored by reading it; one this user may not read is refused with that reason, naming it.
TEST(BackupUsers, ACopyIsCheckedByReadingItAndAnUnreadableOneSaysWhy) {
    QTemporaryDir dataDir, backupDir;
    auto opened = OpenDataFile(dataDir.path().toStdString());
    ASSERT_TRUE(opened.db) << opened.message;
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    ASSERT_TRUE(SaveBackup(*opened.db, backup, 1000).ok());
    OpenToEveryone(backupDir.path().toStdString(), false);
    struct Case {
        const char* name;
        fs::perms perms;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"readable only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, "ok"},
        {"unreadable", fs::perms::none, "no se puede leer la copia " + backup + ": no tiene permiso para leerla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(backup, c.perms);
        AsAnotherUser reader([&] {
            const BackupOutcome checked = CheckBackup(backup, DatabasePassword());
            return checked.ok() ? std::string("ok") : checked.reason;
        });
        EXPECT_EQ(reader.said(), c.said);
    }
}

}  // namespace tarvi::db
