// The main object UTARVI, the application menu, the form directory and the About forms.
#include "support/ShellFixture.h"
#include "support/UnreadableTables.h"

#include "shell/About.h"
#include "shell/Boxes.h"
#include "shell/Entries.h"
#include "app/FormDirectory.h"
#include "app/Utarvi.h"

#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace tarvi::test {
namespace {

using MainObject = ShellTest;

// GXObjDsp opens UTARVI and counts it as one open object; the version box shows two decimals here
// ("1.12"), while WACERCA shows the same version with one ("1.1").
TEST_F(MainObject, StartRunsPinicioAndShowsTheVersion) {
    shell::UTARVI::GXObjDsp();
    auto* u = static_cast<shell::UTARVI*>(shell::FormBase::loaded("UTARVI"));
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->isOpen());
    EXPECT_EQ(TextOf(*u, "edtGXVVs"), "1.12");
    EXPECT_EQ(env.openObjects(), 1);
    // A second entry returns at once.
    shell::UTARVI::GXObjDsp();
    // The count stays at 1, so the second GXObjDsp neither opens a second UTARVI nor counts one.
    EXPECT_EQ(env.openObjects(), 1);
}

// A SISTEMA that cannot be read (a damaged file the start let open) shows no version rather
// than "0.00", and the failed read is told.
TEST_F(MainObject, AnUnreadableVersionShowsNoneAndIsTold) {
    {
        // The guard lives only inside this block, so SISTEMA is unreadable just while UTARVI
        // starts, and the checks below run after it has gone.
        const UnreadableTables unreadable(tdb.db(), {"SISTEMA"});
        shell::UTARVI::GXObjDsp();
    }
    auto* u = shell::FormBase::loaded("UTARVI");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->findChild<QLineEdit*>("edtGXVVs")->text(), "");
    // Events are processed before the dialog list is read, so a message queued during the start is
    // recorded before it is checked.
    QApplication::processEvents();
    ASSERT_FALSE(tdb.dialogs().shown().empty());
    EXPECT_NE(tdb.dialogs().shown().back().text.find("No se pudo leer el archivo de datos"), std::string::npos)
        << tdb.dialogs().shown().back().text;
}

TEST_F(MainObject, BackgroundPictureCoversTheWholeFormWhenResized) {
    shell::UTARVI::GXObjDsp();
    auto* u = shell::FormBase::loaded("UTARVI");
    ASSERT_NE(u, nullptr);
    auto* bmp2 = u->findChild<QLabel*>("bmp2");
    ASSERT_NE(bmp2, nullptr);
    // One size larger and one smaller than the start, so the picture has to both grow and shrink
    // to match the form's rect.
    for (const QSize size : {QSize(900, 650), QSize(500, 400)}) {
        u->subWindow()->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(bmp2->geometry(), u->rect()) << size.width();
    }
}

TEST_F(MainObject, AcercaWithoutVersionRowsShowsZeroAndNoDate) {
    // Every SISTEMA row with SistemaNro above 0 is removed, leaving WACERCA nothing to read: it
    // shows "0.0" and an empty date.
    tdb.exec("DELETE FROM SISTEMA WHERE SistemaNro > 0");
    bool ran = false;
    // The zero-delay timer runs these checks while GXObjDsp below is still waiting on the open
    // form; GXObjDsp returns only after Escape closes it, so `ran` shows the checks took place.
    QTimer::singleShot(0, [&] {
        auto* a = shell::FormBase::loaded("WACERCA");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(TextOf(*a, "edtGXVVs"), "0.0");
        EXPECT_EQ(TextOf(*a, "edtGXVSistemafecact"), "");
        // A second entry while it is open does nothing.
        shell::WACERCA::GXObjDsp();
        EXPECT_EQ(env.openObjects(), 1);
        ran = true;
        QTest::keyClick(a, Qt::Key_Escape);
    });
    shell::WACERCA::GXObjDsp();
    EXPECT_TRUE(ran);
    EXPECT_EQ(shell::FormBase::loaded("WACERCA"), nullptr);
}

TEST_F(MainObject, ApplicationMenuHasEveryEntry) {
    shell::UTARVI::GXObjDsp();
    auto& m = frame.menus();
    EXPECT_EQ(m.built(), "BMNUBAR");
    // All 18 menu items are built, but only the 14 numbered ones below carry an id in their data.
    EXPECT_EQ(m.itemCount(), 18);
    const std::vector<std::pair<int, const char*>> ids = {
        {2, "Padron"}, {3, "Gx_exit"}, {4, "Id_consultas"}, {5, "Id_contribuyentes"},
        {6, "Id_nomenclador_de_actividades"}, {7, "Id_mantenimiento"}, {8, "Id_tabla_de_vencimientos"},
        {9, "Id_tabla_de_das_no_laborables"}, {10, "Id_localidades"}, {11, "Id_salvar_datos_del_sistema"},
        {12, "Id_restaurar_datos_del_sistema"}, {13, "Gx_help"}, {14, "Acerca"}, {15, "Id_manual_del_usuario"}};
    EXPECT_EQ(m.numbers().size(), ids.size()) << "the own items of UTARVI never appear";
    for (const auto& [n, id] : ids) {
        ASSERT_NE(m.action(n), nullptr) << n;
        EXPECT_EQ(m.action(n)->data().toString(), id) << n;
    }
    EXPECT_EQ(m.action(9)->text(), "Tabla de Días No Laborables");
    EXPECT_NE(frame.tools().actionByKey("Id_contribuyentes"), nullptr);
    EXPECT_NE(frame.tools().actionByKey("Gx_about"), nullptr);
    // The tool actions exist and can be found by key even though the toolbar itself stays hidden.
    EXPECT_TRUE(frame.toolbar().isHidden());
}

TEST_F(MainObject, UnbuiltFormsReportTheyAreNotAvailable) {
    shell::UTARVI::GXObjDsp();
    // Clearing the entry for WDECLARACIONMENSUAL leaves "Declara" with no form to open, so the
    // frame shows "Opcion no disponible" and UTARVI stays loaded.
    shell::entries::WDECLARACIONMENSUAL.clear();
    frame.routeCommand("Declara");
    ASSERT_FALSE(tdb.dialogs().texts().empty());
    EXPECT_EQ(tdb.dialogs().texts().back(), "Opcion no disponible");
    EXPECT_NE(shell::FormBase::loaded("UTARVI"), nullptr);
}

TEST_F(MainObject, EscPressesSalirWhichEndsTheProgramWhenNothingElseIsOpen) {
    shell::UTARVI::GXObjDsp();
    auto* u = shell::FormBase::loaded("UTARVI");
    ASSERT_NE(u, nullptr);
    QApplication::setActiveWindow(&frame);
    // Escape goes to the focused "gxBtn4" button; with no other form open, closing UTARVI also
    // counts as the last object closed.
    auto* salir = Find<QPushButton>(*u, "gxBtn4");
    ASSERT_NE(salir, nullptr);
    salir->setFocus();
    QTest::keyClick(salir, Qt::Key_Escape);
    EXPECT_EQ(shell::FormBase::loaded("UTARVI"), nullptr);
    EXPECT_TRUE(env.lastObjectClosed());
}

TEST_F(MainObject, SalirOfTheMenuClosesTheFrameWithEveryForm) {
    shell::UTARVI::GXObjDsp();
    bool unloaded = false;
    // The hook records that the frame unloaded, which is what proves the menu's "Gx_exit" closed
    // the frame and not only the forms.
    frame.setOnUnload([&] { unloaded = true; });
    frame.menus().actionById("Gx_exit")->trigger();
    EXPECT_TRUE(unloaded);
    EXPECT_TRUE(shell::FormBase::allLoaded().empty());
}

TEST_F(MainObject, ManualIsOpenedFromTheProgramFolderOrReportedMissing) {
    shell::UTARVI::GXObjDsp();
    frame.routeCommand("Id_manual_del_usuario");
    ASSERT_FALSE(tdb.dialogs().shown().empty());
    // The test only requires that some message naming MANUAL.pdf is shown.
    EXPECT_NE(tdb.dialogs().shown().back().text.find("MANUAL.pdf"), std::string::npos);
}

TEST_F(MainObject, AcercaShowsVersionWithOneDecimalAndTheDate) {
    shell::UTARVI::GXObjDsp();
    // The date is stored as "2024-03-15" and must come out as "15/03/2024".
    tdb.exec("UPDATE SISTEMA SET SistemaFecAct = '2024-03-15' WHERE SistemaNro > 0");
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* a = shell::FormBase::loaded("WACERCA");
        ASSERT_NE(a, nullptr);
        auto* main = shell::FormBase::loaded("UTARVI");
        ASSERT_NE(main, nullptr);
        // UTARVI is disabled while WACERCA is open and is enabled again once "gxBtn18" closes it,
        // as checked after routeCommand returns.
        EXPECT_FALSE(main->isEnabled());
        EXPECT_EQ(TextOf(*a, "edtGXVVs"), "1.1");
        EXPECT_EQ(TextOf(*a, "edtGXVSistemafecact"), "15/03/2024");
        ran = true;
        ClickButton(*a, "gxBtn18");
    });
    frame.routeCommand("Acerca");
    EXPECT_TRUE(ran);
    auto* main = shell::FormBase::loaded("UTARVI");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(MainObject, StandardAboutBoxIsNotCounted) {
    // WGXABOUT hands back its box, adds nothing to openObjects, and is closed by the test itself.
    auto* box = shell::WGXABOUT::GXObjDsp();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(env.openObjects(), 0);
    auto* title = Find<QLabel>(*box, "lblTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "TARVI * ORVELDA *");
    ClickButton(*box, "cmdSysInfo");
    // "cmdSysInfo" opens no system information; it only shows a message that it is not available.
    EXPECT_EQ(tdb.dialogs().texts().back(), "Información del Sistema no disponible");
    box->close();
}

}  // namespace
}  // namespace tarvi::test
