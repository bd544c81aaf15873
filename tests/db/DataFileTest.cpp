// A data file that is not ours is refused with a message naming it, and left as it was.
#include "db/DataFile.h"
#include "db/Database.h"
#include "db/DataFileUse.h"
#include "db/Schema.h"
#include "OlderShapes.h"

#include "common/Leftovers.h"
#include "support/ConfinedChild.h"
#include "support/FolderFiles.h"

#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <gtest/gtest.h>
#include <cstddef>
#include <cerrno>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tarvi;
namespace fs = std::filesystem;

namespace {

using test::Bytes;
using test::FilesIn;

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
                std::string whole = Bytes(file);
                std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, 700);
            }
        } else {
            std::ofstream(file, std::ios::binary) << c.content;
        }
        const std::string before = Bytes(file);
        auto r = db::OpenDataFile(folder.string() + "/", "K47u35Vane9");
        EXPECT_FALSE(r.db) << c.name;
        EXPECT_NE(r.message.find("GX_DATA.MDB"), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(Bytes(file), before) << c.name;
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

// A whole file opened with another key reads as a damaged one would: the key is said first,
// before the way to put a backup in its place.
TEST(DataFile, AnotherKeyIsSaidBeforeTheBackup) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_TRUE(db::OpenDataFile(folder, "clave-a").db);
    const auto r = db::OpenDataFile(folder, "clave-b");
    ASSERT_FALSE(r.db);
    const std::size_t key = r.message.find("verifique que esta estación de trabajo use la misma clave que las demás "
                                           "(la variable de entorno GX_DB_PASSWORD)");
    const std::size_t backup = r.message.find("ponga en su lugar la última copia de seguridad");
    EXPECT_NE(key, std::string::npos) << r.message;
    EXPECT_NE(backup, std::string::npos) << r.message;
    EXPECT_LT(key, backup) << r.message;
}

TEST(DataFile, ReadOnlyFileOrFolderIsRefusedAtStartNamingTheFile) {
    for (const bool folderReadOnly : {false, true}) {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        const fs::path file = folder / "GX_DATA.MDB";
        ASSERT_TRUE(db::OpenDataFile(folder.string(), "clave").db);
        const std::string before = Bytes(file);
        const fs::path locked = folderReadOnly ? folder : file;
        fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        auto r = db::OpenDataFile(folder.string(), "clave");
        fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_FALSE(r.db) << folderReadOnly;
        EXPECT_NE(r.message.find(file.string()), std::string::npos) << r.message;
        EXPECT_EQ(Bytes(file), before);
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
// it copies) waits for it, saying so, and then opens the restored file with its own mark: the
// mark is on the file under the name, also when the restore put a new file in the place of the
// one the start waited on.
TEST(DataFile, AStartWaitsForARestoreUnderWayAndThenMarksTheFileInUse) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "a new file put in place" : "the same file");
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const std::string path = folder + "/GX_DATA.MDB";
        ASSERT_TRUE(db::OpenDataFile(folder, "clave").db);
        auto restoring = std::make_unique<db::DataFileUse>(path);
        ASSERT_TRUE(restoring->takeExclusive());
        int notices = 0;
        auto r = db::OpenDataFile(folder, "clave", Date(2030, 1, 2), [&](db::FileWait wait) {
            // Said as what it is: the words of the refusal when the wait runs out.
            EXPECT_EQ(wait, db::FileWait::Restoring);
            EXPECT_NE(db::WaitingText(wait).find("Otra estación de trabajo está restaurando el archivo de datos"),
                      std::string::npos);
            if (++notices != 1)
                return;
            if (replaced) {
                fs::copy_file(path, path + ".copia");
                fs::rename(path + ".copia", path);
            }
            restoring.reset();
        });
        ASSERT_TRUE(r.db) << r.message;
        EXPECT_GE(notices, 1);
        EXPECT_EQ(restoring, nullptr) << "the start waited for the restore to end";
        ASSERT_NE(r.db->use(), nullptr);
        EXPECT_EQ(r.db->use()->hold(), db::DataFileUse::Hold::Shared);
        EXPECT_TRUE(r.db->use()->namesTheFile());
        db::DataFileUse next(path);
        EXPECT_FALSE(next.takeExclusive());
        EXPECT_TRUE(next.refusedByAnother());
        r.db.reset();
        EXPECT_TRUE(next.takeExclusive()) << "the mark goes with the connection";
    }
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

namespace {

// Runs `work` in a child process in which the system refuses every open-file-description lock
// (as a file system without them does; the engine's own locks are of the classic kind and go
// through), and gives back what it wrote.
std::string WithoutDescriptionLocks(const std::function<std::string()>& work) {
    return test::InConfinedChild(
        {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fcntl, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[1])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_SETLK, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        },
        0, work);
}

}  // namespace

// A run that cannot mark its data file in use still opens it, and has the warning the start
// shows on screen: a restore elsewhere would not see this program.
TEST(DataFile, AFileThatCannotBeMarkedInUseOpensWithAWarning) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_TRUE(db::OpenDataFile(folder, "clave").db);
    const std::string said = WithoutDescriptionLocks([&] {
        auto r = db::OpenDataFile(folder, "clave");
        if (!r.db)
            return "error: " + r.message;
        return r.unmarked.empty() ? std::string("sin aviso") : r.unmarked;
    });
    EXPECT_NE(said.find("No se pudo marcar el archivo de datos " + folder + "/GX_DATA.MDB como abierto por este "
                        "aplicativo"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("no restaure datos del sistema desde otra estación de trabajo"), std::string::npos) << said;
}

// Two first starts of this build at the same moment on a file of the shape before, as two
// workstations started together: both open it, and the file gains each change once.
TEST(DataFile, TwoFirstStartsAtOnceOnAFileOfTheShapeBeforeBothStart) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        {
            auto made = db::OpenDataFile(folder, "clave");
            ASSERT_TRUE(made.db) << made.message;
            test::WithoutThePaidAmount(*made.db);
            // Paid deeds whose amounts the step fills: it takes a while, as on an office's file.
            ASSERT_TRUE(made.db->exec(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PCabTotalSel, "
                "PCabBoleta, PCabBolFPago) SELECT 'S-1', 'A', i, 2023, 0, 0, 15000000, i, '2023-05-02' FROM n"));
        }
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<std::pair<pid_t, int>> starts;
        for (int i = 0; i < 2; ++i) {
            int out[2];
            ASSERT_EQ(::pipe(out), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                ::close(out[0]);
                char c;
                (void)!::read(go[0], &c, 1);  // both are let go together
                auto r = db::OpenDataFile(folder, "clave");
                const std::string said = r.db ? "abierto" : r.message;
                (void)!::write(out[1], said.data(), said.size());
                ::_exit(r.db ? 0 : 1);
            }
            ::close(out[1]);
            starts.emplace_back(child, out[0]);
        }
        ::close(go[0]);
        ::close(go[1]);  // the end of the pipe lets both go
        for (auto [child, out] : starts) {
            std::string said;
            char buffer[512];
            for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;)
                said.append(buffer, static_cast<std::size_t>(n));
            ::close(out);
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_EQ(said, "abierto");
        }
        auto file = db::Database::open(folder + "/GX_DATA.MDB", "clave");
        ASSERT_TRUE(file.db) << file.message;
        EXPECT_GE(file.db->table("PERCABE")->column("PCabBolImporte"), 0);
        std::vector<std::vector<db::Value>> rows;
        ASSERT_TRUE(file.db->query("SELECT count(*) FROM PERCABE WHERE PCabBolImporte = 15000000", {}, rows));
        EXPECT_EQ(std::get<std::int64_t>(rows.at(0).at(0)), 5000);
    }
}
