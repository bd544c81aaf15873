// A data file with a damaged page: the start stops only where it needs the page, and says so.
#include "db/DataFile.h"
#include "db/Pinicio.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "OlderShapes.h"
#include "support/DamagedPage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace tarvi;

namespace {

class StartOnADamagedFile : public ::testing::Test {
protected:
    void SetUp() override { dir = std::make_unique<QTemporaryDir>(); }
    std::string folder() const { return dir->path().toStdString(); }
    std::string path() const { return folder() + "/GX_DATA.MDB"; }
    // A data file in use, with a deed paid by a workstation that does not keep the amount paid
    // (every start looks for such deeds); `shape` first makes it of an older shape.
    void makeFile(const std::function<void(db::Database&)>& shape = {}) {
        auto made = db::OpenDataFile(folder());
        ASSERT_TRUE(made.db) << made.message;
        if (shape)
            shape(*made.db);
        ASSERT_TRUE(made.db->exec(
            "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec, PCabTotalSel, "
            "PCabBoleta, PCabBolFPago) VALUES ('S-1', 'A', 1, 2023, 0, 0, 15000000, 20, '2023-05-02')"));
    }
    std::unique_ptr<QTemporaryDir> dir;
};

}  // namespace

// The start only brings these rows up to date (the amount paid of older workstations' payments,
// its own version row): it opens the file, says the file is damaged and how to restore it from
// the program, and the damaged rows say so where they are read.
TEST_F(StartOnADamagedFile, DamagedRowsTheStartOnlyBringsUpToDateDoNotStopIt) {
    struct Case {
        const char* table;
        const char* index;
        const char* step;
    };
    for (const Case& c : {Case{"PERCABE", "IPERCABE", "registrar el importe pagado en PERCABE"},
                          Case{"SISTEMA", "ISISTEMA", "leer la versión del sistema"}}) {
        SCOPED_TRACE(c.table);
        dir = std::make_unique<QTemporaryDir>();
        makeFile();
        test::DamageTablePage(path(), c.table);

        auto r = db::OpenDataFile(folder(), db::DatabasePassword(), Date(2024, 6, 3));
        ASSERT_TRUE(r.db) << r.message;
        EXPECT_NE(r.damaged.find("El archivo de datos " + path() + " está dañado"), std::string::npos) << r.damaged;
        EXPECT_NE(r.damaged.find("(no se pudo " + std::string(c.step) + ")"), std::string::npos) << r.damaged;
        EXPECT_NE(r.damaged.find("\"Restaurar Datos del Sistema\" del menú \"Mantenimiento\""), std::string::npos)
            << r.damaged;
        EXPECT_FALSE(r.db->readFailed()) << "the program's first read of the damage is told";

        db::Recordset rows(*r.db, c.table, c.index);
        (void)rows.moveFirst();
        EXPECT_TRUE(db::ReadFailedOn(rows)) << "a damaged row is never read as no row";
        EXPECT_TRUE(r.db->readFailed());
        if (std::string(c.table) == "SISTEMA") {
            const SystemVersion v = ReadSystemVersion(*r.db);
            EXPECT_FALSE(v.found);
            EXPECT_FALSE(v.readError.empty());
        }
    }
}

// An undamaged file says nothing of damage.
TEST_F(StartOnADamagedFile, AWholeFileSaysNothing) {
    makeFile();
    auto r = db::OpenDataFile(folder());
    ASSERT_TRUE(r.db) << r.message;
    EXPECT_EQ(r.damaged, "");
}

// The start needs the damaged page (the column it adds to the file of the shape before, with
// the amounts it fills): it is refused, saying the file is damaged and how to put a backup
// back by hand, and the file keeps its shape.
TEST_F(StartOnADamagedFile, ADamagedPageTheStartNeedsRefusesItSayingHowToPutABackupBack) {
    makeFile(test::WithoutThePaidAmount);
    test::DamageTablePage(path(), "PERCABE");
    auto r = db::OpenDataFile(folder());
    ASSERT_FALSE(r.db);
    for (const std::string& words : std::vector<std::string>{
             "No se pudo actualizar el archivo de datos " + path(), "no se pudo agregar PCabBolImporte a PERCABE",
          "porque el archivo de datos está dañado", "cierre el aplicativo en todas las estaciones de trabajo",
          "copie en la carpeta de datos " + folder() + " la copia GX_DATABKP.MDB", "con el nombre GX_DATA.MDB"})
        EXPECT_NE(r.message.find(words), std::string::npos) << words << "\n" << r.message;
    EXPECT_EQ(r.message.find("lugar en el disco"), std::string::npos) << r.message;
    auto file = db::Database::open(path(), db::DatabasePassword()).db;
    ASSERT_TRUE(file);
    EXPECT_LT(file->table("PERCABE")->column("PCabBolImporte"), 0);
}
