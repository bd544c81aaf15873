// A restore over a damaged data file as the disk sees it, run in a child process whose file
// system can be made to lack a feature (second names for a file, a rename that never replaces),
// to refuse a call, or to fail the reads of one sector, and which tells every call that puts a
// name or a file's bytes on the disk (TracedChild.h): what is kept is kept whole or not at all,
// each name is written through to the disk after the bytes it names, and a failure undoes every
// name the restore gave.
#include "db/Backup.h"
#include "db/DataFile.h"
#include "db/SetAside.h"
#include "support/DamagedPage.h"
#include "support/FolderFiles.h"
#include "support/TracedChild.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/syscall.h>
#include <unistd.h>

namespace tarvi::db {
namespace {

using test::Bytes;
using test::ChildDisk;
using test::FilesIn;
using test::InThatOrder;
using test::InTracedChild;

namespace fs = std::filesystem;

// A disk that gives second names or not, as it is otherwise.
ChildDisk Disk(bool secondNames) {
    ChildDisk disk;
    disk.secondNames = secondNames;
    return disk;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// A data file grown past its backup (its own copy needs more room than the restored one), and
// the backup in another folder.
class RestoreOnTheDisk : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = OpenDataFile(folder());
        ASSERT_TRUE(made.db) << made.message;
        ASSERT_TRUE(SaveBackup(*made.db, backup(), 1000).ok());
        ASSERT_TRUE(made.db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                  "INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) SELECT i, 1, "
                                  "'LOCALIDAD ' || i || ' ' || hex(randomblob(100)), '' FROM n"));
    }
    std::string folder() const { return dataDir_.path().toStdString(); }
    std::string dataFile() const { return folder() + "/GX_DATA.MDB"; }
    std::string kept(int n = 1) const { return KeptFileName(dataFile(), n); }
    std::string backup() const { return backupDir_.filePath("GX_DATABKP.MDB").toStdString(); }
    std::string restoring() const { return dataFile() + ".<pid>" + kRestoreCopySuffix; }
    std::string settingAside() const { return dataFile() + ".<pid>" + kSetAsideCopySuffix; }

    // The restore of the program's connection, in a child on `disk`: "kept <name>" (and
    // " sin leer <bytes>" when the disk did not give all of it) or "error: <reason>".
    test::Traced RestoreOn(const ChildDisk& disk) {
        return InTracedChild(disk, [&] {
            auto file = Database::open(dataFile(), DatabasePassword()).db;
            if (!file)
                return std::string("error: no abre");
            const BackupOutcome restored = RestoreBackup(*file, backup(), DatabasePassword(), 1000);
            if (!restored.ok())
                return "error: " + restored.reason;
            return "kept " + restored.kept +
                   (restored.keptUnreadable ? " sin leer " + std::to_string(restored.keptUnreadable) : "");
        });
    }

private:
    QTemporaryDir dataDir_, backupDir_;
};

// A disk that gives no file a second name: the damaged file is copied whole under a name of its
// own first; a copy the disk does not take whole leaves no part of it behind and the data file
// as it was.
TEST_F(RestoreOnTheDisk, WithoutSecondNamesTheDamagedFileIsCopiedWholeOrNotAtAll) {
    test::DamageTablePage(dataFile(), "PERCABE");
    const std::string damaged = Bytes(dataFile());
    ASSERT_GT(damaged.size(), 4 * fs::file_size(backup()));
    const auto SmallDisk = [&] {
        ChildDisk disk = Disk(false);
        disk.largest = 2 * fs::file_size(backup());
        return disk;
    };

    // A disk that takes no file the size of the data file: the copy stops, and nothing of it stays.
    std::string said = RestoreOn(SmallDisk()).said;
    EXPECT_NE(said.find("error: no se pudo apartar el archivo de datos dañado: el archivo es demasiado grande para "
                        "el disco. No se modificó nada."),
              std::string::npos)
        << said;
    EXPECT_TRUE(Bytes(dataFile()) == damaged);
    EXPECT_EQ(FilesIn(folder()), std::vector<std::string>{"GX_DATA.MDB"});

    said = RestoreOn(Disk(false)).said;
    EXPECT_EQ(said, "kept " + kept());
    EXPECT_TRUE(Bytes(kept()) == damaged);
    EXPECT_EQ(FilesIn(folder()), (std::vector<std::string>{"GX_DATA.MDB", "GX_DATA.MDB.dañado"}));
    auto restored = OpenDataFile(folder());
    ASSERT_TRUE(restored.db) << restored.message;
    EXPECT_EQ(restored.damaged, "");
}

// Each name the restore gives is written through to the disk after the bytes it names are: the
// copy before it takes the data file's name, the kept file before (and by) its name, the folder
// after each.
TEST_F(RestoreOnTheDisk, EveryNameIsWrittenThroughAfterTheBytesItNames) {
    struct Case {
        const char* disk;
        bool secondNames;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"second names",
         true,
         {"fsync " + restoring(), "link " + dataFile() + " " + kept(), "fsync " + folder(),
          "rename " + restoring() + " " + dataFile(), "fsync " + folder()}},
        {"no second names",
         false,
         {"fsync " + restoring(), "fsync " + settingAside(), "rename " + settingAside() + " " + kept() + " sin reemplazar",
          "fsync " + folder(), "rename " + restoring() + " " + dataFile(), "fsync " + folder()}},
    };
    test::DamageTablePage(dataFile(), "PERCABE");
    const std::string damaged = Bytes(dataFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk);
        for (const auto& entry : fs::directory_iterator(folder()))
            fs::remove(entry.path());
        std::ofstream(dataFile(), std::ios::binary) << damaged;
        const test::Traced traced = RestoreOn(Disk(c.secondNames));
        ASSERT_EQ(traced.said, "kept " + kept());
        EXPECT_TRUE(InThatOrder(traced.calls, c.order)) << Joined(traced.calls);
    }
}

// The copy's last rename fails: the kept name the restore gave is taken away again, and the data
// file and its folder are as they were.
TEST_F(RestoreOnTheDisk, ARenameThatFailsUndoesTheKeptName) {
    test::DamageTablePage(dataFile(), "PERCABE");
    const std::string damaged = Bytes(dataFile());
    for (const bool secondNames : {true, false}) {
        SCOPED_TRACE(secondNames);
        ChildDisk disk = Disk(secondNames);
        disk.refused = {{SYS_rename, EACCES}};
        const test::Traced traced = RestoreOn(disk);
        EXPECT_NE(traced.said.find("error: no se pudo poner la copia restaurada en lugar del archivo de datos " +
                                   dataFile()),
                  std::string::npos)
            << traced.said;
        EXPECT_NE(traced.said.find("No se modificó nada."), std::string::npos) << traced.said;
        EXPECT_TRUE(Bytes(dataFile()) == damaged);
        EXPECT_EQ(FilesIn(folder()), std::vector<std::string>{"GX_DATA.MDB"});
    }
}

// Made in the child when the copy of the damaged file is written through: a kept name somebody
// gives a file of theirs meanwhile.
void MakeTheKeptNameMeanwhile(const std::string& line) {
    if (line.rfind("fsync ", 0) != 0 || line.find(kSetAsideCopySuffix) == std::string::npos)
        return;
    const std::string path = line.substr(6, line.size() - 6 - std::string(kSetAsideCopySuffix).size());
    const std::string data = path.substr(0, path.rfind('.'));
    const std::string name = KeptFileName(data, 1);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)!::write(fd, "hecho a mano", 12);
        ::close(fd);
    }
}

// A kept name that appears while the damaged file is copied is never written over: the copy
// takes the next free one, also where the file system cannot rename without replacing.
TEST_F(RestoreOnTheDisk, AKeptNameMadeMeanwhileIsNotWrittenOver) {
    test::DamageTablePage(dataFile(), "PERCABE");
    const std::string damaged = Bytes(dataFile());
    struct Case {
        const char* disk;
        std::vector<std::pair<long, int>> refused;
    };
    const std::vector<Case> cases = {
        {"renames without replacing", {}},
        {"cannot", {{SYS_renameat2, EINVAL}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk);
        for (const auto& entry : fs::directory_iterator(folder()))
            fs::remove(entry.path());
        std::ofstream(dataFile(), std::ios::binary) << damaged;
        ChildDisk disk = Disk(false);
        disk.refused = c.refused;
        disk.before = &MakeTheKeptNameMeanwhile;
        const test::Traced traced = RestoreOn(disk);
        EXPECT_EQ(traced.said, "kept " + kept(2)) << Joined(traced.calls);
        EXPECT_EQ(Bytes(kept()), "hecho a mano");
        EXPECT_TRUE(Bytes(kept(2)) == damaged);
        EXPECT_EQ(FilesIn(folder()), (std::vector<std::string>{"GX_DATA.MDB", "GX_DATA.MDB.dañado",
                                                               "GX_DATA.MDB.dañado.2"}));
    }
}

// A sector of the data file the disk cannot read, where no second name can be given: the restore
// still goes ahead, keeping every byte the disk gives (the sector as zeros) and saying how many
// it could not read.
TEST_F(RestoreOnTheDisk, AnUnreadableSectorKeepsTheRestAndSaysWhatCouldNotBeRead) {
    const std::string before = Bytes(dataFile());
    const long sector = static_cast<long>(before.size()) - 3 * 4096 + 1024;
    ASSERT_GT(sector, static_cast<long>(fs::file_size(backup())) + 8192) << "the backup's own reads never reach it";
    ChildDisk disk = Disk(false);
    disk.unreadableAt = sector;
    const test::Traced traced = RestoreOn(disk);
    ASSERT_EQ(traced.said, "kept " + kept() + " sin leer 512");
    std::string expected = before;
    std::fill(expected.begin() + sector, expected.begin() + sector + 512, '\0');
    EXPECT_TRUE(Bytes(kept()) == expected);
    auto restored = OpenDataFile(folder());
    ASSERT_TRUE(restored.db) << restored.message;
    EXPECT_EQ(restored.damaged, "");
}

// A save's copy is written through before it takes the backup's name, and the name after it.
TEST_F(RestoreOnTheDisk, ASaveIsWrittenThroughBeforeItTakesItsName) {
    const std::string folderOfTheBackup = fs::path(backup()).parent_path().string();
    const test::Traced traced = InTracedChild(Disk(true), [&] {
        auto file = Database::open(dataFile(), DatabasePassword()).db;
        const BackupOutcome saved = SaveBackup(*file, backup(), 1000);
        return saved.ok() ? std::string("ok") : saved.reason;
    });
    ASSERT_EQ(traced.said, "ok");
    EXPECT_TRUE(InThatOrder(traced.calls, {"fsync " + backup() + ".tmp", "rename " + backup() + ".tmp " + backup(),
                                           "fsync " + folderOfTheBackup}))
        << Joined(traced.calls);
}

}  // namespace
}  // namespace tarvi::db
