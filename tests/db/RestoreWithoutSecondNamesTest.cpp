// A data folder on a file system that gives a file no second name (a FAT disk, some network
// shares): the damaged data file a restore keeps is copied whole under a name of its own first,
// and a copy the disk does not take whole leaves no part of it behind and the data file as it
// was.
#include "db/Backup.h"
#include "db/DataFile.h"
#include "support/ConfinedChild.h"
#include "support/DamagedPage.h"
#include "support/FolderFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <sys/syscall.h>

namespace tarvi::db {
namespace {

using test::Bytes;
using test::FilesIn;

namespace fs = std::filesystem;

// Runs `work` in a child process whose system refuses a second name for any file, as such a
// file system does, and whose files may not grow past `largest` bytes (0: no bound), and gives
// back what it wrote.
std::string WithoutSecondNames(std::uintmax_t largest, const std::function<std::string()>& work) {
    return test::InConfinedChild(
        {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_link, 1, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_linkat, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        },
        largest, work);
}

TEST(RestoreWithoutSecondNames, TheDamagedFileIsCopiedWholeOrNotAtAll) {
    QTemporaryDir dataDir, backupDir;
    const std::string folder = dataDir.path().toStdString();
    const std::string dataFile = folder + "/GX_DATA.MDB";
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    {
        auto made = OpenDataFile(folder);
        ASSERT_TRUE(made.db) << made.message;
        ASSERT_TRUE(SaveBackup(*made.db, backup, 1000).ok());
        // The data file grew past its backup: its own copy needs more room than the restored one.
        ASSERT_TRUE(made.db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                  "INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) SELECT i, 1, "
                                  "'LOCALIDAD ' || i || ' ' || hex(randomblob(100)), '' FROM n"));
    }
    test::DamageTablePage(dataFile, "PERCABE");
    const std::string damaged = Bytes(dataFile);
    ASSERT_GT(damaged.size(), 4 * fs::file_size(backup));
    const auto restore = [&] {
        auto file = Database::open(dataFile, DatabasePassword()).db;
        if (!file)
            return std::string("error: no abre");
        const BackupOutcome restored = RestoreBackup(*file, backup, DatabasePassword(), 1000);
        return restored.ok() ? "kept " + restored.kept : "error: " + restored.reason;
    };

    // A disk that takes no file the size of the data file: the copy stops, and nothing of it stays.
    std::string said = WithoutSecondNames(2 * fs::file_size(backup), restore);
    EXPECT_NE(said.find("error: no se pudo apartar el archivo de datos dañado: el archivo es demasiado grande para "
                        "el disco. No se modificó nada."),
              std::string::npos)
        << said;
    EXPECT_TRUE(Bytes(dataFile) == damaged);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"GX_DATA.MDB"});

    said = WithoutSecondNames(0, restore);
    EXPECT_EQ(said, "kept " + dataFile + ".dañado");
    EXPECT_TRUE(Bytes(dataFile + ".dañado") == damaged);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"GX_DATA.MDB", "GX_DATA.MDB.dañado"}));
    auto restored = OpenDataFile(folder);
    ASSERT_TRUE(restored.db) << restored.message;
    EXPECT_EQ(restored.damaged, "");
}

}  // namespace
}  // namespace tarvi::db
