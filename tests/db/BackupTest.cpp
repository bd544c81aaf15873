// Save and restore of the data file through the backup API, headless, with a second
// connection standing for another workstation.
#include "db/Backup.h"
#include "db/DataFile.h"
#include "db/DataFileUse.h"
#include "db/FileFault.h"
#include "db/Schema.h"
#include "support/DamagedPage.h"
#include "support/SmallDisk.h"
#include "support/TestDatabase.h"
#include "support/FolderFiles.h"

#include <QTemporaryDir>
#include <algorithm>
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

using test::Bytes;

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

// The restored copy takes the data file's name; the connections still on the file it replaced
// read that one until they close, and a write of theirs is refused by the engine, so that none
// leaves a journal beside the restored file for a later open to play into it.
TEST_F(BackupTest, RestorePutsTheCopyInPlaceAndTheReplacedFileTakesNoWrite) {
    const std::string backup = file("GX_DATABKP.MDB");
    ASSERT_TRUE(SaveBackup(t_.db(), backup, 1000).ok());
    ASSERT_TRUE(CheckBackup(backup, DatabasePassword()).ok());
    t_.exec("UPDATE LOCALIDAD SET LocDes = 'CAMBIADA' WHERE LocCod = 1");

    auto other = t_.openSecond();
    ASSERT_TRUE(other);
    EXPECT_EQ(LocalityName(*other), "CAMBIADA");

    const BackupOutcome restored = RestoreBackup(t_.db(), backup, DatabasePassword(), 1000);
    ASSERT_TRUE(restored.ok()) << restored.reason;
    EXPECT_EQ(restored.kept, "") << "a whole file is not kept";
    EXPECT_FALSE(other->exec("UPDATE LOCALIDAD SET LocDes = 'OTRA' WHERE LocCod = 1"));
    EXPECT_FALSE(t_.db().exec("UPDATE LOCALIDAD SET LocDes = 'OTRA' WHERE LocCod = 1"));
    EXPECT_FALSE(fs::exists(t_.path() + "-journal"));
    other.reset();

    auto next = t_.openSecond();
    EXPECT_EQ(LocalityName(*next), "GUARDADA");
    EXPECT_TRUE(next->exec("UPDATE LOCALIDAD SET LocDes = 'NUEVA' WHERE LocCod = 1")) << next->lastError();
    EXPECT_EQ(LocalityName(*t_.openSecond()), "NUEVA");
    // Only the data file is left in its folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(t_.path()).parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"GX_DATA.MDB"});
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
    int waits = 0;
    t_.db().setWaitNotice([&] { ++waits; });
    const BackupOutcome saved = SaveBackup(t_.db(), backup, 200);
    t_.db().setWaitNotice({});
    EXPECT_GT(waits, 0) << "it waited for the other workstation";
    EXPECT_EQ(saved.result, BackupResult::Locked);
    EXPECT_EQ(std::filesystem::file_size(backup), before);
    EXPECT_FALSE(std::filesystem::exists(backup + ".tmp"));
    EXPECT_TRUE(other->exec("ROLLBACK"));
    ASSERT_TRUE(CheckBackup(backup, DatabasePassword()).ok());
}

// A copy that waited for another workstation's hold says that its wait is over as soon as it
// has the file: the program's notice of the wait does not stay up after it.
TEST_F(BackupTest, ACopyThatWaitedEndsItsWait) {
    const std::string backup = file("GX_DATABKP.MDB");
    ASSERT_TRUE(SaveBackup(t_.db(), backup, 1000).ok());
    struct Case {
        const char* what;
        std::function<BackupOutcome()> run;
    };
    const Case cases[] = {
        {"a save", [&] { return SaveBackup(t_.db(), file("OTRA.MDB"), 5000); }},
        {"a restore", [&] { return RestoreBackup(t_.db(), backup, DatabasePassword(), 5000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto other = t_.openSecond();
        ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
        int notices = 0;
        int overs = 0;
        t_.db().setWaitNotice([&] {
            if (++notices == 5) {
                EXPECT_TRUE(other->exec("ROLLBACK"));
            }
        });
        t_.db().setWaitOver([&] { ++overs; });
        const BackupOutcome done = c.run();
        t_.db().setWaitNotice({});
        t_.db().setWaitOver({});
        EXPECT_TRUE(done.ok()) << done.reason;
        EXPECT_GE(notices, 5);
        EXPECT_EQ(overs, 1) << "the wait is over once, when the copy has the file";
    }
}

// Files that are no whole data file of the program (a damaged page found by the copy's own
// check too): each is refused with its reason, saying that nothing changed, and the open file
// keeps its data.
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
        {"a damaged page",
         [this](const std::string& p) {
             ASSERT_TRUE(SaveBackup(t_.db(), p, 1000).ok());
             test::DamageTablePage(p, "LOCALIDAD");
         },
         "está dañada"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(("copia" + std::to_string(++n) + ".MDB").c_str());
        c.make(path);
        const BackupOutcome restored = RestoreBackup(t_.db(), path, DatabasePassword(), 200);
        EXPECT_EQ(restored.result, BackupResult::Refused);
        EXPECT_NE(restored.reason.find(c.reason), std::string::npos) << restored.reason;
        EXPECT_TRUE(restored.reason.ends_with(". No se modificó nada.")) << restored.reason;
        EXPECT_EQ(LocalityName(t_.db()), "GUARDADA");
    }
}

// The target file itself chosen as the copy would only wait on its own locks: it is refused at
// once and nothing changes.
TEST_F(BackupTest, ACopyThatIsTheTargetItselfIsRefusedAtOnce) {
    int waits = 0;
    t_.db().setWaitNotice([&] { ++waits; });
    const BackupOutcome restored = RestoreBackup(t_.db(), t_.path(), DatabasePassword(), 5000);
    t_.db().setWaitNotice({});
    EXPECT_EQ(waits, 0) << "refused without a wait";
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
        EXPECT_EQ(LocalityName(*Database::open(dataFile, DatabasePassword()).db), "GUARDADA");
        // The restorer's connection is on the file it replaced: it restores nothing more.
        restored = RestoreBackup(*restorer, backup, DatabasePassword(), 1000);
        EXPECT_EQ(restored.result, BackupResult::Failed);
        EXPECT_NE(restored.reason.find("ya fue reemplazado por una restauración"), std::string::npos) << restored.reason;
        restorer.reset();
        // A program started on the restored file is seen by the next restore.
        auto third = OpenDataFile(folder);
        ASSERT_TRUE(third.db) << third.message;
        auto fourth = OpenDataFile(folder);
        ASSERT_TRUE(fourth.db) << fourth.message;
        EXPECT_EQ(RestoreBackup(*fourth.db, backup, DatabasePassword(), 1000).result, BackupResult::InUse);
    }
}

// A data file with a damaged page, and a backup larger than it in another folder.
class RestoreOverADamagedFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenDataFile(folder()).db);
        auto larger = OpenDataFile(largerDir_.path().toStdString());
        ASSERT_TRUE(larger.db) << larger.message;
        ASSERT_TRUE(larger.db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                    "INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) SELECT i, 1, "
                                    "'LOCALIDAD NUMERO ' || i, '' FROM n"));
        ASSERT_TRUE(SaveBackup(*larger.db, backup(), 1000).ok());
        test::DamageTablePage(target(), "PERCABE");
    }
    std::string folder() const { return targetDir_.path().toStdString(); }
    std::string target() const { return folder() + "/GX_DATA.MDB"; }
    std::string backup() const { return backupDir_.filePath("GX_DATABKP.MDB").toStdString(); }
    std::vector<std::string> filesOfTheFolder() const { return test::FilesIn(folder()); }

private:
    QTemporaryDir targetDir_, largerDir_, backupDir_;
};

// The damaged file is kept beside the restored one under a name of its own (said in the
// outcome), bytes and all: rows entered after the backup are still read from it. A second
// restore over a damaged file keeps that one too, under the next name.
TEST_F(RestoreOverADamagedFile, TheDamagedFileIsKeptBesideTheRestoredOne) {
    const std::string before = Bytes(target());
    {
        auto file = Database::open(target(), DatabasePassword()).db;
        ASSERT_TRUE(file);
        const BackupOutcome restored = RestoreBackup(*file, backup(), DatabasePassword(), 1000);
        ASSERT_TRUE(restored.ok()) << restored.reason;
        EXPECT_EQ(restored.kept, target() + ".dañado");
    }
    EXPECT_TRUE(Bytes(target() + ".dañado") == before);
    EXPECT_EQ(filesOfTheFolder(), (std::vector<std::string>{"GX_DATA.MDB", "GX_DATA.MDB.dañado"}));
    auto restored = OpenDataFile(folder());
    ASSERT_TRUE(restored.db) << restored.message;
    EXPECT_EQ(restored.damaged, "");
    EXPECT_EQ(LocalityName(*restored.db), "LOCALIDAD NUMERO 1");
    restored.db.reset();

    test::DamageTablePage(target(), "PERCABE");
    const std::string second = Bytes(target());
    auto file = Database::open(target(), DatabasePassword()).db;
    const BackupOutcome again = RestoreBackup(*file, backup(), DatabasePassword(), 1000);
    ASSERT_TRUE(again.ok()) << again.reason;
    EXPECT_EQ(again.kept, target() + ".dañado.2");
    EXPECT_TRUE(Bytes(target() + ".dañado") == before);
    EXPECT_TRUE(Bytes(target() + ".dañado.2") == second);
}

// A disk without room for the restored copy: the restore says that the disk is full, and
// leaves the damaged file as it was (through the next starts) and nothing beside it.
TEST_F(RestoreOverADamagedFile, ADiskWithoutRoomForTheCopyLeavesTheFileAsItWasAndSaysSo) {
    const std::string before = Bytes(target());
    BackupOutcome restored;
    {
        const test::SmallDisk disk(folder(), fs::file_size(backup()) / 2);
        {
            auto file = Database::open(target(), DatabasePassword()).db;
            ASSERT_TRUE(file);
            restored = RestoreBackup(*file, backup(), DatabasePassword(), 1000);
        }
        EXPECT_GT(disk.refused(), 0);
        EXPECT_EQ(restored.result, BackupResult::Failed);
        EXPECT_NE(restored.reason.find("no queda lugar en el disco de la carpeta de datos " + folder()),
                  std::string::npos)
            << restored.reason;
        EXPECT_TRUE(Bytes(target()) == before);
        EXPECT_EQ(filesOfTheFolder(), std::vector<std::string>{"GX_DATA.MDB"});
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            auto opened = OpenDataFile(folder());
            ASSERT_TRUE(opened.db) << opened.message;
            EXPECT_TRUE(QuickCheckFindsDamage(*opened.db)) << "the damaged file, not another";
            std::vector<std::vector<Value>> rows;
            ASSERT_TRUE(opened.db->query("SELECT count(*) FROM LOCALIDAD", {}, rows)) << opened.db->lastError();
            EXPECT_EQ(std::get<std::int64_t>(rows.at(0).at(0)), 0);
            opened.db.reset();
            EXPECT_TRUE(Bytes(target()) == before);
        }
    }
    EXPECT_EQ(filesOfTheFolder(), std::vector<std::string>{"GX_DATA.MDB"});
}

// "Salvar" of a damaged data file says that the file is damaged and how to put a backup back,
// and leaves the earlier copy as it was.
TEST_F(RestoreOverADamagedFile, ASaveOfTheDamagedFileSaysItIsDamaged) {
    const std::string earlier = Bytes(backup());
    auto file = Database::open(target(), DatabasePassword()).db;
    ASSERT_TRUE(file);
    const BackupOutcome saved = SaveBackup(*file, backup(), 1000);
    EXPECT_EQ(saved.result, BackupResult::Failed);
    for (const std::string& words : {"el archivo de datos " + target() + " está dañado",
                                     std::string("\"Restaurar Datos del Sistema\" del menú \"Mantenimiento\"")})
        EXPECT_NE(saved.reason.find(words), std::string::npos) << words << "\n" << saved.reason;
    EXPECT_TRUE(Bytes(backup()) == earlier);
    EXPECT_FALSE(fs::exists(backup() + ".tmp"));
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
    first.db.reset();
    // The restored file is the shared one it replaced: the second user's program writes it.
    AsAnotherUser again([&] {
        auto opened = OpenDataFile(folder);
        if (!opened.db)
            return "error: " + opened.message;
        return std::string(opened.db->exec("UPDATE SISTEMA SET SistemaNro = SistemaNro") ? "grabado" : "no grabado");
    });
    EXPECT_EQ(again.said(), "grabado");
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
        {"unreadable", fs::perms::none, "no se puede leer la copia " + backup + ": no tiene permiso. No se modificó nada."},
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
