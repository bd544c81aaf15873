// Saving the data file with the backup API and restoring it over the data file.
#include "support/DamagedPage.h"
#include "support/OtherWorkstation.h"
#include "support/OtherProgram.h"
#include "support/TestDatabase.h"

#include "db/DataFile.h"
#include "db/DataFileUse.h"
#include "app/SaveRestore.h"
#include "db/Backup.h"
#include "support/FolderFiles.h"
#include "support/OneRefusal.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

namespace tarvi::test {
namespace {

std::string LocalityName(db::Database& db) {
    std::vector<std::vector<db::Value>> rows;
    EXPECT_TRUE(db.query("SELECT LocDes FROM LOCALIDAD WHERE LocCod = 1", {}, rows));
    return rows.empty() ? "<none>" : std::get<std::string>(rows[0][0]);
}

TEST(SaveRestore, RoundTripThroughABackupFolder) {
    TestDatabase tdb;
    tdb.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'ANTES', '')");
    QTemporaryDir backupDir;
    bool closed = false, ended = false;
    SaveRestoreHooks hooks{[&] { closed = true; }, [&] { ended = true; }};

    tdb.dialogs().nextFolder(backupDir.path().toStdString());
    PSALVABASE(tdb.ctx(), 1, hooks);
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Datos Salvados"});
    ASSERT_EQ(tdb.dialogs().shown()[0].kind, "folder");
    EXPECT_EQ(std::filesystem::path(tdb.dialogs().shown()[0].caption), std::filesystem::path(tdb.path()).parent_path());
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    ASSERT_TRUE(std::filesystem::exists(backup));

    // The data changes after the save; restoring brings back the saved state.
    tdb.exec("UPDATE LOCALIDAD SET LocDes = 'DESPUES' WHERE LocCod = 1");
    tdb.dialogs().clear();
    tdb.dialogs().nextFile(backup);
    tdb.dialogs().nextFolder(tdb.folder());
    PSALVABASE(tdb.ctx(), 2, hooks);
    const std::string dataFile = (std::filesystem::path(tdb.folder()) / "GX_DATA.MDB").string();
    EXPECT_EQ(tdb.dialogs().texts(),
              (std::vector<std::string>{"Para Restaurar la Base de Datos el aplicativo después se cerrará!",
                                        "Datos Restaurados en " + dataFile +
                                            ". El aplicativo se cerrará. Vuelva a ingresar!"}));
    // The file and folder questions open in the data folder.
    bool folderAsked = false;
    for (const auto& shown : tdb.dialogs().shown())
        if (shown.kind == "folder" || shown.kind == "file") {
            folderAsked = true;
            EXPECT_EQ(std::filesystem::path(shown.caption), std::filesystem::path(tdb.path()).parent_path());
        }
    EXPECT_TRUE(folderAsked);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ended);
    auto reopened = db::Database::open(tdb.path(), db::DatabasePassword());
    ASSERT_TRUE(reopened.db) << reopened.message;
    EXPECT_EQ(LocalityName(*reopened.db), "ANTES");
}

// Another workstation holds the file past the wait: the save and the restore say the one
// refusal every task says, and the program goes on with its data as they were.
TEST(SaveRestore, AFileHeldPastTheWaitIsTheOneRefusal) {
    TestDatabase tdb;
    tdb.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'ANTES', '')");
    QTemporaryDir backupDir;
    bool ended = false;
    SaveRestoreHooks hooks{[] {}, [&] { ended = true; }};
    tdb.dialogs().nextFolder(backupDir.path().toStdString());
    PSALVABASE(tdb.ctx(), 1, hooks);
    ASSERT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Datos Salvados"});
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    tdb.db().setBusyTimeout(200);
    auto other = tdb.openSecond();

    // The save, while another workstation writes and keeps readers out.
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(other->exec("UPDATE LOCALIDAD SET LocDes = 'EN CURSO' WHERE LocCod = 1"));
    tdb.dialogs().clear();
    tdb.dialogs().nextFolder(backupDir.path().toStdString());
    PSALVABASE(tdb.ctx(), 1, hooks);
    ASSERT_TRUE(other->exec("ROLLBACK"));
    ExpectTheOneRefusal(tdb.dialogs());

    // The restore, while another workstation writes.
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other->exec("UPDATE LOCALIDAD SET LocDes = 'EN CURSO' WHERE LocCod = 1"));
    tdb.dialogs().clear();
    tdb.dialogs().nextFile(backup);
    tdb.dialogs().nextFolder(tdb.folder());
    PSALVABASE(tdb.ctx(), 2, hooks);
    ASSERT_TRUE(other->exec("ROLLBACK"));
    const std::vector<std::string> said = tdb.dialogs().texts();
    ASSERT_EQ(said.size(), 2u) << testing::PrintToString(said);
    EXPECT_EQ(said[1], db::DataFileBusyMessage());
    EXPECT_EQ(tdb.dialogs().shown().back().icon, db::kDataFileBusyIcon);
    EXPECT_FALSE(ended);
    EXPECT_EQ(LocalityName(tdb.db()), "ANTES");
}

// A restore says on screen that it is under way, with the wait pointer, and the program's
// events go on while it copies (its windows paint): an event posted before it runs before the
// restore is over, under the notice. Both are gone once it is.
TEST(SaveRestore, ARestoreSaysItIsUnderWayWhileTheWindowsPaint) {
    TestDatabase tdb;
    tdb.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO LOCALIDAD "
             "(LocCod, LocProv, LocDes, LocPos) SELECT i, 1, 'LOCALIDAD ' || i || ' ' || hex(randomblob(200)), '' FROM n");
    QTemporaryDir backupDir;
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    ASSERT_TRUE(db::SaveBackup(tdb.db(), backup, 1000).ok());
    struct Seen {
        bool ran = false;
        bool notice = false;
        std::string text;
        bool pointer = false;
        std::size_t boxes = 0;
    } seen;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            seen.ran = true;
            seen.notice = WaitNoticeShown();
            if (const QLabel* w = WaitNoticeWindow())
                seen.text = w->text().toStdString();
            seen.pointer = QApplication::overrideCursor() != nullptr;
            seen.boxes = tdb.dialogs().texts().size();
        },
        Qt::QueuedConnection);
    bool ended = false;
    SaveRestoreHooks hooks{[] {}, [&] { ended = true; }};
    tdb.dialogs().nextFile(backup);
    tdb.dialogs().nextFolder(tdb.folder());
    PSALVABASE(tdb.ctx(), 2, hooks);
    ASSERT_TRUE(ended) << tdb.dialogs().texts().back();
    EXPECT_TRUE(seen.ran) << "the events ran while the restore copied";
    EXPECT_TRUE(seen.notice);
    EXPECT_EQ(seen.text, kMsgRestoring);
    EXPECT_TRUE(seen.pointer);
    EXPECT_EQ(seen.boxes, 1u) << "only the first box was up: the restore was not over";
    EXPECT_FALSE(WaitNoticeShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Where the damaged file was kept is said, and so is how much of it the disk could not read.
TEST(SaveRestore, TheMessageSaysWhatOfTheDamagedFileCouldNotBeRead) {
    QTemporaryDir dir;
    const std::string dataFile = dir.filePath("GX_DATA.MDB").toStdString();
    std::ofstream(dataFile) << "datos";
    db::BackupOutcome restored{db::BackupResult::Done, {}, dataFile + ".dañado"};
    restored.keptUnreadable = 1536;
    EXPECT_EQ(RestoredMessage(dataFile, dataFile, restored),
              "Datos Restaurados en " + dataFile + ".\nEl archivo de datos dañado quedó guardado en " + dataFile +
                  ".dañado. El disco no pudo leer 2 KB de él: en el archivo guardado quedaron en blanco, y lo demás "
                  "se guardó como estaba. El aplicativo se cerrará. Vuelva a ingresar!");
}

TEST(SaveRestore, CancelledDialogsSayCanceladoOrCancela) {
    TestDatabase tdb;
    SaveRestoreHooks hooks{[] { FAIL(); }, [] { FAIL(); }};
    PSALVABASE(tdb.ctx(), 1, hooks);
    EXPECT_EQ(tdb.dialogs().texts().back(), "Cancelado");
    tdb.dialogs().clear();
    PSALVABASE(tdb.ctx(), 2, hooks);
    EXPECT_EQ(tdb.dialogs().texts().back(), "Cancela");
    tdb.dialogs().clear();
    QTemporaryDir dir;
    const std::string copy = dir.filePath("GX_DATABKP.MDB").toStdString();
    std::ofstream(copy) << "copia";
    tdb.dialogs().nextFile(copy);
    PSALVABASE(tdb.ctx(), 2, hooks);
    EXPECT_EQ(tdb.dialogs().texts().back(), "Cancelado");
}

TEST(SaveRestore, ADamagedBackupIsRefusedAndTheDataFileKept) {
    TestDatabase tdb;
    tdb.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'INTACTA', '')");
    QTemporaryDir dir;
    const std::string bad = dir.filePath("GX_DATABKP.MDB").toStdString();
    std::ofstream(bad) << "esto no es una base de datos";
    bool closed = false;
    SaveRestoreHooks hooks{[&] { closed = true; }, [] {}};
    tdb.dialogs().nextFile(bad);
    tdb.dialogs().nextFolder(tdb.folder());
    PSALVABASE(tdb.ctx(), 2, hooks);
    EXPECT_FALSE(closed);
    EXPECT_NE(tdb.dialogs().texts().back().find("No se pudieron restaurar los datos"), std::string::npos);
    EXPECT_EQ(LocalityName(tdb.db()), "INTACTA");
}

// The data file in use is listed among the copies to restore from; chosen, by whatever
// spelling of its path, it is refused at once, before the folder question, and nothing changes.
TEST(SaveRestore, TheDataFileInUseChosenAsTheCopyIsRefusedAtOnce) {
    enum Spelling { AsItIs, ThroughDot, ThroughLink };
    for (const Spelling spelling : {AsItIs, ThroughDot, ThroughLink}) {
        SCOPED_TRACE(spelling);
        TestDatabase tdb;
        tdb.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'INTACTA', '')");
        QTemporaryDir other;
        std::string chosen = tdb.path();
        if (spelling == ThroughDot)
            chosen = tdb.folder() + "./GX_DATA.MDB";
        if (spelling == ThroughLink) {
            chosen = other.filePath("GX_DATABKP.MDB").toStdString();
            std::filesystem::create_symlink(tdb.path(), chosen);
        }
        bool closed = false;
        SaveRestoreHooks hooks{[&] { closed = true; }, [] {}};
        tdb.dialogs().nextFile(chosen);
        tdb.dialogs().nextFolder(tdb.folder());
        int waits = 0;
        tdb.db().setWaitNotice([&] { ++waits; });
        PSALVABASE(tdb.ctx(), 2, hooks);
        tdb.db().setWaitNotice({});
        EXPECT_EQ(waits, 0) << "refused without a wait";
        EXPECT_EQ(tdb.dialogs().texts(),
                  (std::vector<std::string>{"Para Restaurar la Base de Datos el aplicativo después se cerrará!",
                                            "No se pudieron restaurar los datos: el archivo elegido (" + chosen +
                                                ") es el mismo archivo de datos " + tdb.path() +
                                                ", no una copia de respaldo. Elija la copia hecha con \"Salvar Datos "
                                                "del Sistema\" (GX_DATABKP.MDB). No se modificó nada."}));
        for (const auto& shown : tdb.dialogs().shown())
            EXPECT_NE(shown.kind, "folder") << "no folder is asked for a copy already refused";
        EXPECT_FALSE(closed);
        EXPECT_EQ(LocalityName(tdb.db()), "INTACTA");
    }
}

// "Restaurar Datos del Sistema" of the program running on `db`, answered with `backup` and the
// data folder `folder`: true when the restore completed (the program is asked to end).
bool RestoreFromTheMenu(db::Database& db, ScriptedDialogs& dialogs, const std::string& backup, const std::string& folder) {
    NullStatus status;
    Context ctx{db, dialogs, status};
    bool ended = false;
    SaveRestoreHooks hooks{[] {}, [&] { ended = true; }};
    dialogs.nextFile(backup);
    dialogs.nextFolder(folder);
    PSALVABASE(ctx, 2, hooks);
    return ended;
}

// A restore goes ahead only when no other program has the data file open: while another one
// holds it (with its own write since the backup), the restore is refused with a message that
// says so, and that program's entry stays. Once the other has ended, the same restore goes ahead.
TEST(SaveRestore, ARestoreWaitsUntilNoOtherProgramHasTheDataFileOpen) {
    QTemporaryDir dataDir, backupDir;
    const std::string folder = dataDir.path().toStdString() + "/";
    auto opened = db::OpenDataFile(folder);
    ASSERT_TRUE(opened.db) << opened.message;
    ScriptedDialogs dialogs;
    NullStatus status;
    Context ctx{*opened.db, dialogs, status};
    bool closed = false, ended = false;
    SaveRestoreHooks hooks{[&] { closed = true; }, [&] { ended = true; }};
    dialogs.nextFolder(backupDir.path().toStdString());
    PSALVABASE(ctx, 1, hooks);
    ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"Datos Salvados"});
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    const std::string dataFile = folder + "GX_DATA.MDB";

    OtherProgram other(folder, "INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'DEL OTRO', '')");
    ASSERT_EQ(other.firstLine(), "abierto");
    EXPECT_EQ(LocalityName(ctx.db), "DEL OTRO");

    dialogs.clear();
    dialogs.nextFile(backup);
    dialogs.nextFolder(folder);
    PSALVABASE(ctx, 2, hooks);
    EXPECT_EQ(dialogs.texts().back(), "No se pudieron restaurar los datos: el archivo de datos " + dataFile +
                                          " está abierto en otra estación de trabajo (o en otra ventana del "
                                          "aplicativo): ciérrelo allí y vuelva a intentarlo. No se modificó nada.");
    EXPECT_FALSE(closed);
    EXPECT_FALSE(ended);
    EXPECT_EQ(LocalityName(ctx.db), "DEL OTRO");
    // This program still marks the file as in use.
    ASSERT_NE(ctx.db.use(), nullptr);
    EXPECT_EQ(ctx.db.use()->hold(), db::DataFileUse::Hold::Shared);

    ASSERT_TRUE(other.quit());
    dialogs.clear();
    dialogs.nextFile(backup);
    dialogs.nextFolder(folder);
    PSALVABASE(ctx, 2, hooks);
    EXPECT_EQ(dialogs.texts().back(), "Datos Restaurados en " + dataFile + ". El aplicativo se cerrará. Vuelva a ingresar!");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ended);
    EXPECT_EQ(LocalityName(*db::Database::open(dataFile, db::DatabasePassword()).db), "<none>");
}

// Nothing beside the data file lets a restore past a running program, nor stops a program
// from writing: whatever lies under the name "GX_DATA.MDB.lock" (where an earlier build kept
// its mark) — removed while the programs run, a link to the data file, a link to nowhere, a
// folder — another program opens the file and writes, and this program's restore is refused
// while that one runs and goes ahead once it has ended.
TEST(SaveRestore, NothingBesideTheDataFileLetsARestorePastARunningProgram) {
    enum Beside { Removed, LinkToTheDataFile, LinkToNowhere, Folder };
    for (const Beside beside : {Removed, LinkToTheDataFile, LinkToNowhere, Folder}) {
        SCOPED_TRACE(beside);
        QTemporaryDir dataDir, backupDir;
        const std::string folder = dataDir.path().toStdString() + "/";
        const std::string dataFile = folder + "GX_DATA.MDB";
        const std::string besidePath = dataFile + ".lock";
        const std::string nowhere = folder + "NADA.MDB";
        const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
        {
            auto made = db::OpenDataFile(folder);
            ASSERT_TRUE(made.db) << made.message;
            ASSERT_TRUE(db::SaveBackup(*made.db, backup, 1000).ok());
        }
        std::error_code ec;
        std::filesystem::remove(besidePath, ec);
        if (beside == LinkToTheDataFile)
            std::filesystem::create_symlink(dataFile, besidePath);
        if (beside == LinkToNowhere)
            std::filesystem::create_symlink(nowhere, besidePath);
        if (beside == Folder)
            std::filesystem::create_directory(besidePath);

        OtherProgram other(folder, "INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'DEL OTRO', '')");
        ASSERT_EQ(other.firstLine(), "abierto");
        if (beside == Removed)
            std::filesystem::remove(besidePath, ec);

        auto opened = db::OpenDataFile(folder);
        ASSERT_TRUE(opened.db) << opened.message;
        EXPECT_TRUE(opened.unmarked.empty()) << opened.unmarked;
        EXPECT_TRUE(opened.db->exec("UPDATE LOCALIDAD SET LocDes = 'DE ESTE' WHERE LocCod = 1")) << opened.db->lastError();
        ScriptedDialogs dialogs;
        EXPECT_FALSE(RestoreFromTheMenu(*opened.db, dialogs, backup, folder));
        EXPECT_NE(dialogs.texts().back().find(dataFile + " está abierto en otra estación de trabajo"), std::string::npos)
            << dialogs.texts().back();
        EXPECT_EQ(LocalityName(*opened.db), "DE ESTE");
        EXPECT_FALSE(std::filesystem::exists(nowhere)) << "nothing is made where a link points";

        ASSERT_TRUE(other.quit());
        dialogs.clear();
        EXPECT_TRUE(RestoreFromTheMenu(*opened.db, dialogs, backup, folder)) << dialogs.texts().back();
    }
}

// A data file damaged since its backup was saved (a page of its deeds) still starts, and the
// backup is put back over it from the program: the deeds read again as they were saved, and
// the damaged file stays beside the restored one, where the message says.
TEST(SaveRestore, ABackupIsRestoredOverADamagedDataFile) {
    QTemporaryDir dataDir, backupDir;
    const std::string folder = dataDir.path().toStdString() + "/";
    const std::string dataFile = folder + "GX_DATA.MDB";
    const std::string backup = backupDir.filePath("GX_DATABKP.MDB").toStdString();
    {
        auto made = db::OpenDataFile(folder);
        ASSERT_TRUE(made.db) << made.message;
        ASSERT_TRUE(made.db->exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                                  "PCabEsSec) VALUES ('S-1', 'A', 7, 2023, 0, 0)"));
        ASSERT_TRUE(db::SaveBackup(*made.db, backup, 1000).ok());
    }
    DamageTablePage(dataFile, "PERCABE");

    auto opened = db::OpenDataFile(folder);
    ASSERT_TRUE(opened.db) << opened.message;
    EXPECT_NE(opened.damaged.find("está dañado"), std::string::npos) << opened.damaged;
    opened.db.reset();
    const std::string damaged = Bytes(dataFile);
    opened = db::OpenDataFile(folder);
    ASSERT_TRUE(opened.db) << opened.message;
    ScriptedDialogs dialogs;
    EXPECT_TRUE(RestoreFromTheMenu(*opened.db, dialogs, backup, folder));
    EXPECT_EQ(dialogs.texts().back(), "Datos Restaurados en " + dataFile +
                                          ".\nEl archivo de datos dañado quedó guardado en " +
                                          dataFile + ".dañado. El aplicativo se cerrará. Vuelva a ingresar!");
    opened.db.reset();
    EXPECT_TRUE(Bytes(dataFile + ".dañado") == damaged) << "the damaged file is kept whole beside the restored one";

    auto again = db::OpenDataFile(folder);
    ASSERT_TRUE(again.db) << again.message;
    EXPECT_EQ(again.damaged, "");
    std::vector<std::vector<db::Value>> rows;
    ASSERT_TRUE(again.db->query("SELECT PCabEsNro FROM PERCABE", {}, rows)) << again.db->lastError();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(rows[0][0]), 7);
}

TEST(SaveRestore, SaveIntoAMissingFolderSaysItFailed) {
    TestDatabase tdb;
    tdb.dialogs().nextFolder("/no/such/folder/anywhere");
    PSALVABASE(tdb.ctx(), 1, {});
    EXPECT_NE(tdb.dialogs().texts().back().find("No se pudieron salvar los datos"), std::string::npos);
}

}  // namespace
}  // namespace tarvi::test
