// Saving the data file with the backup API and restoring it over the data file.
#include "support/TestDatabase.h"

#include "db/DataFile.h"
#include "app/SaveRestore.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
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

TEST(SaveRestore, CancelledDialogsSayCanceladoOrCancela) {
    TestDatabase tdb;
    SaveRestoreHooks hooks{[] { FAIL(); }, [] { FAIL(); }};
    PSALVABASE(tdb.ctx(), 1, hooks);
    EXPECT_EQ(tdb.dialogs().texts().back(), "Cancelado");
    tdb.dialogs().clear();
    PSALVABASE(tdb.ctx(), 2, hooks);
    EXPECT_EQ(tdb.dialogs().texts().back(), "Cancela");
    tdb.dialogs().clear();
    tdb.dialogs().nextFile(tdb.path());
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

TEST(SaveRestore, SaveIntoAMissingFolderSaysItFailed) {
    TestDatabase tdb;
    tdb.dialogs().nextFolder("/no/such/folder/anywhere");
    PSALVABASE(tdb.ctx(), 1, {});
    EXPECT_NE(tdb.dialogs().texts().back().find("No se pudieron salvar los datos"), std::string::npos);
}

}  // namespace
}  // namespace tarvi::test
