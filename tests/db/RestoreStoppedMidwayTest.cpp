// A restore over a damaged data file stopped at any moment, its process killed as a power cut
// or a person ending it would: the data file's name holds the damaged file as it was or the
// whole restored copy, never an emptied or half-written file, and the next start opens it,
// saying what it found.
#include "db/Backup.h"
#include "db/DataFile.h"
#include "support/DamagedPage.h"
#include "support/FolderFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarvi::db {
namespace {

using test::Bytes;

namespace fs = std::filesystem;

constexpr int kLocalities = 8000;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// How many localities the file under `path` holds whole: -1 when it does not open whole.
std::int64_t WholeLocalities(const std::string& path) {
    auto opened = Database::open(path, DatabasePassword());
    if (!opened.db)
        return -1;
    std::vector<std::vector<Value>> rows;
    if (!opened.db->query("PRAGMA integrity_check", {}, rows) || rows.empty() ||
        std::get_if<std::string>(&rows[0][0]) == nullptr || std::get<std::string>(rows[0][0]) != "ok")
        return -1;
    rows.clear();
    if (!opened.db->query("SELECT count(*) FROM LOCALIDAD", {}, rows))
        return -1;
    return std::get<std::int64_t>(rows.at(0).at(0));
}

// A restore in a process of its own, as the program runs it on its open data file: it starts
// once told to, and its end (or its kill) is waited for.
class RestoringProcess {
public:
    RestoringProcess(const std::string& dataFile, const std::string& backup) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            auto opened = Database::open(dataFile, DatabasePassword());
            char c = opened.db ? 'r' : 'e';
            (void)!::write(ready[1], &c, 1);
            if (!opened.db || ::read(go[0], &c, 1) != 1)
                ::_exit(2);
            const BackupOutcome restored = RestoreBackup(*opened.db, backup, DatabasePassword(), 5000);
            ::_exit(restored.ok() ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char c = 0;
        opened_ = ::read(ready[0], &c, 1) == 1 && c == 'r';
        ::close(ready[0]);
    }
    ~RestoringProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            (void)end();
        }
        if (go_ >= 0)
            ::close(go_);
    }
    bool opened() const { return opened_; }
    void start() { (void)!::write(go_, "g", 1); }
    void kill() { ::kill(pid_, SIGKILL); }
    // Its exit code; -1 when it was killed.
    int end() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int go_ = -1;
    bool opened_ = false;
};

TEST(RestoreStoppedMidway, KilledAtAnyMomentTheNameHoldsTheDamagedFileOrTheWholeCopy) {
    using Clock = std::chrono::steady_clock;
    QTemporaryDir dataDir, backupDir;
    const std::string folder = dataDir.path().toStdString();
    const std::string dataFile = folder + "/GX_DATA.MDB";
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    {
        QTemporaryDir largerDir;
        auto larger = OpenDataFile(largerDir.path().toStdString());
        ASSERT_TRUE(larger.db) << larger.message;
        ASSERT_TRUE(larger.db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                    std::to_string(kLocalities) +
                                    ") INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) SELECT i, 1, "
                                    "'LOCALIDAD NUMERO ' || i || ' ' || hex(randomblob(100)), '' FROM n"));
        ASSERT_TRUE(SaveBackup(*larger.db, backup, 1000).ok());
        ASSERT_TRUE(OpenDataFile(folder).db);
    }
    test::DamageTablePage(dataFile, "PERCABE");
    const std::string damaged = Bytes(dataFile);
    // Puts the damaged file back under its name, alone in its folder.
    const auto damageAgain = [&] {
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove(entry.path());
        WriteBytes(dataFile, damaged);
    };

    // A restore let to end: how long it takes, to spread the kills over it.
    auto t0 = Clock::now();
    {
        RestoringProcess whole(dataFile, backup);
        ASSERT_TRUE(whole.opened());
        t0 = Clock::now();
        whole.start();
        ASSERT_EQ(whole.end(), 0);
    }
    const auto lasts = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    ASSERT_EQ(WholeLocalities(dataFile), kLocalities);
    ASSERT_TRUE(Bytes(dataFile + ".dañado") == damaged);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", a whole restore " + std::to_string(lasts) + " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> moment(0, lasts + lasts / 2);
    int keptTheDamaged = 0, restored = 0;
    for (int kill = 0; kill < 30; ++kill) {
        damageAgain();
        const long long after = moment(random);
        SCOPED_TRACE("killed " + std::to_string(after) + " us into the restore");
        {
            RestoringProcess restoring(dataFile, backup);
            ASSERT_TRUE(restoring.opened());
            restoring.start();
            std::this_thread::sleep_for(std::chrono::microseconds(after));
            restoring.kill();
            (void)restoring.end();
        }
        const bool whole = Bytes(dataFile) == damaged;
        if (whole) {
            ++keptTheDamaged;
        } else {
            ASSERT_EQ(WholeLocalities(dataFile), kLocalities) << "neither the damaged file nor the whole copy";
            ASSERT_TRUE(Bytes(dataFile + ".dañado") == damaged) << "the damaged file was kept beside the copy";
            ++restored;
        }
        bool leftBehind = false;
        for (const auto& entry : fs::directory_iterator(folder))
            leftBehind |= entry.path().string().find(kRestoreCopySuffix) != std::string::npos;
        std::error_code ec;
        const bool secondName = fs::equivalent(dataFile, dataFile + ".dañado", ec);

        auto next = OpenDataFile(folder);
        ASSERT_TRUE(next.db) << next.message;
        if (leftBehind || secondName)
            EXPECT_NE(next.interrupted.find("el archivo de datos " + dataFile + " quedó como estaba"), std::string::npos)
                << next.interrupted;
        else
            EXPECT_EQ(next.interrupted, "");
        if (secondName) {
            EXPECT_NE(next.interrupted.find("Se quitó el nombre " + dataFile + ".dañado"), std::string::npos)
                << next.interrupted;
        }
        // Whatever the kill left, the live file has no other name from then on.
        EXPECT_FALSE(fs::equivalent(dataFile, dataFile + ".dañado", ec)) << "the kept name is the live file";
        next.db.reset();
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().string().find(kRestoreCopySuffix), std::string::npos) << entry.path();
    }
    std::cout << "a whole restore " << lasts << " us; damaged file kept " << keptTheDamaged << " times, restored copy " << restored << " times\n";
}

}  // namespace
}  // namespace tarvi::db
