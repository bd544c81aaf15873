// The taxpayer list and picker WPADRON and the taxpayer editor WDATOSCONTRIB.
#include "RegistryRows.h"
#include "support/ShellFixture.h"
#include "support/FormTestSupport.h"
#include "support/OneRefusal.h"

#include "registries/TaxpayerRecords.h"
#include "registries/ui/WDATOSCONTRIB.h"
#include "registries/ui/WPADRON.h"
#include "shell/Grid.h"
#include "shell/IdNumberBox.h"
#include "shell/MenuBar.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarvi::registries {
namespace {

class TaxpayerForms : public test::ShellTest {
protected:
    void AddThree() {
        test::AddTaxpayer(tdb.db(), 1, "ZAPATA LUIS", "S-1");
        test::AddTaxpayer(tdb.db(), 2, "ALVAREZ ROSA", "S-2");
        test::AddTaxpayer(tdb.db(), 7, "MARTINEZ LUISA", "S-3");
    }
    TaxpayerRecord Stored(int number) {
        TaxpayerRecord t;
        t.padronNro = number;
        t.padronNomCont = "<none>";
        (void)PGRABAPADRON(tdb.ctx(), static_cast<int>(TaxpayerMode::Read), t);
        return t;
    }
};

TEST_F(TaxpayerForms, PickReturnsTheRowCancelTheNumberGivenEmptyListZero) {
    AddThree();
    int number = 55;
    int mode = 1;
    Soon<WPADRON>([](WPADRON& f) {
        EXPECT_TRUE(Find<QPushButton>(f, "Btn_seleccionar")->isEnabled());
        EXPECT_EQ(f.count(), 3);
        f.grid()->setActiveRow(1);  // by name: ALVAREZ, MARTINEZ, ZAPATA
        Find<QPushButton>(f, "Btn_seleccionar")->click();
    });
    WPADRON::GXObjDsp(number, mode);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(mode, 1);

    number = 55;
    Soon<WPADRON>([](WPADRON& f) {
        f.grid()->setActiveRow(2);
        Find<QPushButton>(f, "Btn_cancelar")->click();
    });
    WPADRON::GXObjDsp(number, mode);
    EXPECT_EQ(number, 55);

    tdb.exec("DELETE FROM PADRON");
    Soon<WPADRON>([](WPADRON& f) { Find<QPushButton>(f, "Btn_seleccionar")->click(); });
    WPADRON::GXObjDsp(number, mode);
    EXPECT_EQ(number, 0);
}

TEST_F(TaxpayerForms, FilterContainsAndMaintenanceStillSelectsByMenu) {
    AddThree();
    int number = 0;
    int mode = 0;
    Soon<WPADRON>([](WPADRON& f) {
        EXPECT_FALSE(Find<QPushButton>(f, "Btn_seleccionar")->isEnabled());
        auto* filter = Find<QLineEdit>(f, "edtGXVMaenombre");
        filter->setFocus();
        filter->setText("LUIS");
        f.GXMoveMnu(4);
        EXPECT_EQ(f.count(), 2);
        f.GXDspMnu("Seleccionar");
    });
    WPADRON::GXObjDsp(number, mode);
    EXPECT_EQ(number, 7);  // MARTINEZ LUISA comes before ZAPATA LUIS
}

TEST_F(TaxpayerForms, NewOpensTheEditorWithTheNextNumberAndTheListReloads) {
    AddThree();
    int number = 0;
    int mode = 0;
    Soon<WPADRON>([&](WPADRON& f) {
        Soon<WDATOSCONTRIB>([](WDATOSCONTRIB& e) {
            EXPECT_EQ(Find<QLineEdit>(e, "edtGXVTitulo")->text(), "NUEVOS DATOS");
            Find<QLineEdit>(e, "edtGXVPadronnomcont")->setText("NUEVO CONTRIB");
            Find<QComboBox>(e, "cmbGXVPadrontipo")->setCurrentIndex(2);  // CDI: no check digit
            Find<QLineEdit>(e, "edtGXVPadroncuitcont")->setText("12345");
            Find<QPushButton>(e, "Grabo")->click();
        });
        Find<QPushButton>(f, "Btn_nuevo")->click();
        EXPECT_EQ(f.count(), 4);
        Find<QPushButton>(f, "Btn_cancelar")->click();
    });
    WPADRON::GXObjDsp(number, mode);
    EXPECT_EQ(Stored(8).padronNomCont, "NUEVO CONTRIB");
    EXPECT_EQ(Stored(8).padronTipo, kIdCdi);
}

TEST_F(TaxpayerForms, ModifyKeepsTheLineNewAndDeleteShowTheFirstRow) {
    AddThree();
    int number = 0;
    int mode = 0;
    Soon<WPADRON>([&](WPADRON& f) {
        struct Case {
            const char* button;
            int editorNumber;  // the row's number, or the next one for a new taxpayer
            int editorMode;
            int rowAfter;
        };
        // By name: ALVAREZ (2), MARTINEZ (7), ZAPATA (1); the cursor on ZAPATA each time.
        for (const Case& c : {Case{"Btn_modificar", 1, 2, 2}, Case{"Btn_nuevo", 8, 1, 0},
                              Case{"Btn_eliminar", 1, 3, 0}}) {
            f.grid()->setActiveRow(2);
            Soon<WDATOSCONTRIB>([&](WDATOSCONTRIB& e) {
                EXPECT_EQ(e.taxpayer().padronNro, c.editorNumber) << c.button;
                Find<QPushButton>(e, "Btn_cancel")->click();
            });
            Find<QPushButton>(f, c.button)->click();
            EXPECT_EQ(f.grid()->activeRow(), c.rowAfter) << c.button;
        }
        Find<QPushButton>(f, "Btn_cancelar")->click();
    });
    WPADRON::GXObjDsp(number, mode);
}

TEST_F(TaxpayerForms, EditorStaysOpenAfterRefusedChecksAndRetestsTheCheckDigitAtSave) {
    bool ran = false;
    Soon<WDATOSCONTRIB>([&](WDATOSCONTRIB& e) {
        Find<QPushButton>(e, "Grabo")->click();
        EXPECT_EQ(tdb.dialogs().texts(),
                  (std::vector<std::string>{"Ingrese Nombre de Contribuyente!", "Ingrese Tipo de Identificación!",
                                            "Ingrese Nro de Identificación!"}));
        EXPECT_FALSE(e.isUnloaded());
        EXPECT_EQ(e.focusWidget(), Find<QLineEdit>(e, "edtGXVPadronnomcont"));

        // A wrong CUIT typed as CDI, then switched to CUIT: refused at save, number back to 0.
        tdb.dialogs().clear();
        Find<QLineEdit>(e, "edtGXVPadronnomcont")->setText("perez");
        Find<QComboBox>(e, "cmbGXVPadrontipo")->setCurrentIndex(2);
        auto* number = Find<QLineEdit>(e, "edtGXVPadroncuitcont");
        number->setText("20123456781");
        MoveFocus(number, Find<QLineEdit>(e, "edtGXVPadronnomcont"));
        EXPECT_TRUE(tdb.dialogs().texts().empty());
        Find<QComboBox>(e, "cmbGXVPadrontipo")->setCurrentIndex(0);
        Find<QPushButton>(e, "Grabo")->click();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Digito Verificador Erroneo - Verifique.....!!!!"});
        EXPECT_TRUE(e.taxpayer().padronCuitCont.isZero());
        EXPECT_FALSE(e.isUnloaded());
        EXPECT_EQ(e.focusWidget(), number);

        tdb.dialogs().clear();
        number->setText("20123456786");
        Find<QPushButton>(e, "Grabo")->click();
        ran = true;
    });
    int padron = 3;
    int mode = 1;
    WDATOSCONTRIB::GXObjDsp(padron, mode);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(tdb.dialogs().texts().empty());
    EXPECT_EQ(Stored(3).padronNomCont, "PEREZ");
    EXPECT_EQ(Stored(3).padronCuitCont, TaxId(20123456786));
}

TEST_F(TaxpayerForms, LeavingTheNumberBoxTestsCuitAndCuilButNotCdi) {
    struct Case {
        int typeIndex;  // -1 none chosen, 0 CUIT, 1 CUIL, 2 CDI
        bool refused;
    };
    for (const Case& c : {Case{-1, true}, Case{0, true}, Case{1, true}, Case{2, false}}) {
        tdb.dialogs().clear();
        Soon<WDATOSCONTRIB>([&](WDATOSCONTRIB& e) {
            Find<QComboBox>(e, "cmbGXVPadrontipo")->setCurrentIndex(c.typeIndex);
            auto* number = Find<QLineEdit>(e, "edtGXVPadroncuitcont");
            number->setText("20123456781");
            MoveFocus(number, Find<QLineEdit>(e, "edtGXVPadronnomcont"));
            EXPECT_EQ(tdb.dialogs().texts().size(), c.refused ? 1u : 0u) << c.typeIndex;
            EXPECT_EQ(number->text(), c.refused ? "0" : "20123456781") << c.typeIndex;
            Find<QPushButton>(e, "Btn_cancel")->click();
        });
        int padron = 3;
        int mode = 1;
        WDATOSCONTRIB::GXObjDsp(padron, mode);
    }
}

// The number typed with its dashes is the number ("27-28413390-6" is never cut to
// "27-28413390" nor shown as 0); one with a sign or a stray separator is refused where it was
// typed with a word on how to write it, stays there while the form shows its values again
// (Acciones > Confirmar), and is never stored.
TEST_F(TaxpayerForms, TheNumberIsReadWithItsDashesAndOneWithASignIsRefused) {
    bool ran = false;
    Soon<WDATOSCONTRIB>([&](WDATOSCONTRIB& e) {
        Find<QLineEdit>(e, "edtGXVPadronnomcont")->setText("GOMEZ ANA");
        Find<QComboBox>(e, "cmbGXVPadrontipo")->setCurrentIndex(0);
        auto* number = Find<QLineEdit>(e, "edtGXVPadroncuitcont");
        for (const char* typed : {"-20123456789", "27-28413390-6."}) {
            SCOPED_TRACE(typed);
            test::TypeOver(number, typed);
            tdb.dialogs().clear();
            pressKey(Qt::Key_Tab);
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{shell::IdNumberBox::kRefusal});
            EXPECT_EQ(QApplication::focusWidget(), number);
            EXPECT_EQ(number->text(), QString::fromLatin1(typed));
            frame.menus().actionById(QStringLiteral("Gx_confirm"))->trigger();
            QApplication::processEvents();
            EXPECT_EQ(number->text(), QString::fromLatin1(typed)) << "kept for mending";
            EXPECT_TRUE(e.taxpayer().padronCuitCont.isZero());
        }
        test::TypeOver(number, "27-28413390-6");
        tdb.dialogs().clear();
        pressKey(Qt::Key_Tab);
        EXPECT_TRUE(tdb.dialogs().texts().empty());
        EXPECT_EQ(number->text(), "27284133906");
        holdClick(Find<QPushButton>(e, "Grabo"));
        ran = true;
    });
    int padron = 3;
    int mode = 1;
    WDATOSCONTRIB::GXObjDsp(padron, mode);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(tdb.dialogs().texts().empty());
    EXPECT_EQ(Stored(3).padronCuitCont, TaxId(27284133906));
}

// A wrong CUIT left by a click: on "Grabar" the CUIT's message comes and the one click still
// acts (the save asks for the number the message cleared), whether the button comes up while the
// message is on screen or after it; on "Cancelar" or the window's close box nothing is said and
// the editor closes.
TEST_F(TaxpayerForms, OneClickActsAfterTheCuitMessageAndCancelSaysNothing) {
    for (const char* button : {"Grabo", "Btn_cancel", "close box"})
        for (const bool releasedWhileShown : {true, false}) {
            const bool saves = std::string(button) == "Grabo";
            if (!saves && releasedWhileShown)
                continue;
            SCOPED_TRACE(std::string(button) + (releasedWhileShown ? ", released while shown" : ""));
            tdb.exec("DELETE FROM PADRON");
            tdb.dialogs().clear();
            Soon<WDATOSCONTRIB>([&](WDATOSCONTRIB& e) {
                Find<QLineEdit>(e, "edtGXVPadronnomcont")->setText("GOMEZ ANA");
                Find<QComboBox>(e, "cmbGXVPadrontipo")->setCurrentIndex(0);
                auto* number = Find<QLineEdit>(e, "edtGXVPadroncuitcont");
                number->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                number->setText("20123456781");
                if (std::string(button) == "close box")
                    holdClickAtTitleButton(e.subWindow(), QStyle::SC_TitleBarCloseButton);
                else
                    holdClick(Find<QPushButton>(e, button), saves && releasedWhileShown);
                EXPECT_EQ(e.isUnloaded(), !saves);
                if (!e.isUnloaded())
                    e.closeForFrame();
            });
            int padron = 3;
            int mode = 1;
            WDATOSCONTRIB::GXObjDsp(padron, mode);
            const std::vector<std::string> said = tdb.dialogs().texts();
            if (saves) {
                ASSERT_EQ(said.size(), 2u);
                EXPECT_EQ(said[1], "Ingrese Nro de Identificación!");
            } else {
                EXPECT_EQ(said, std::vector<std::string>{});
            }
            EXPECT_EQ(Stored(3).padronNomCont, "<none>");
        }
}

// The editor maximized shows its window's buttons in the menu bar: its restore button there is
// the window's frame, as its title bar's is. A wrong CUIT typed in "Nro" stays as typed, with the
// focus, and no word is said; the menu's "Grabar" then hears the number left, as a click would.
TEST_F(TaxpayerForms, TheRestoreButtonInTheMenuBarLeavesTheNumberAlone) {
    bool ran = false;
    Soon<WDATOSCONTRIB>([&](WDATOSCONTRIB& e) {
        ran = true;
        Find<QLineEdit>(e, "edtGXVPadronnomcont")->setText("GOMEZ ANA");
        Find<QComboBox>(e, "cmbGXVPadrontipo")->setCurrentIndex(0);
        auto* number = Find<QLineEdit>(e, "edtGXVPadroncuitcont");
        test::TypeOver(number, "20123456780");
        tdb.dialogs().clear();
        holdClickAtTitleButton(e.subWindow(), QStyle::SC_TitleBarMaxButton);
        ASSERT_TRUE(e.subWindow()->isMaximized());
        holdClickAtMenuBarButton(QStyle::SC_MdiNormalButton);
        EXPECT_FALSE(e.subWindow()->isMaximized());
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        EXPECT_EQ(QApplication::focusWidget(), number);
        EXPECT_EQ(number->text(), "20123456780");
        frame.menus().actionById(QStringLiteral("Grabar"))->trigger();
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{"Digito Verificador Erroneo - Verifique.....!!!!",
                                                                   "Ingrese Nro de Identificación!"}));
        EXPECT_FALSE(e.isUnloaded());
        e.closeForFrame();
    });
    int padron = 3;
    int mode = 1;
    WDATOSCONTRIB::GXObjDsp(padron, mode);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Stored(3).padronNomCont, "<none>");
}

TEST_F(TaxpayerForms, DeleteModeShowsTheTaxpayerAndDeletesWithoutQuestion) {
    AddThree();
    test::AddAgentRow(tdb.db(), "S-2", "AGENTE DOS");
    tdb.exec("UPDATE PADRON SET PadronCuitCont = 200000000000000 WHERE PadronNro = 2");
    Soon<WDATOSCONTRIB>([](WDATOSCONTRIB& e) {
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVTitulo")->text(), "ELIMINA DATOS");
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPadronnomcont")->text(), "ALVAREZ ROSA");
        EXPECT_EQ(Find<QComboBox>(e, "dynGXVMaeagente")->currentText(), "AGENTE DOS");
        e.GXDspMnu("Grabar");
    });
    int padron = 2;
    int mode = 3;
    WDATOSCONTRIB::GXObjDsp(padron, mode);
    EXPECT_TRUE(tdb.dialogs().texts().empty());
    EXPECT_EQ(Stored(2).padronNomCont, "<none>");
}

// Another workstation holds the file past the wait: the deletion says the one refusal every task
// says, deletes nothing and keeps the form.
TEST_F(TaxpayerForms, AFileHeldPastTheWaitIsTheOneRefusal) {
    AddThree();
    test::AddAgentRow(tdb.db(), "S-2", "AGENTE DOS");
    tdb.exec("UPDATE PADRON SET PadronCuitCont = 200000000000000 WHERE PadronNro = 2");
    bool ran = false;
    Soon<WDATOSCONTRIB>([&](WDATOSCONTRIB& e) {
        auto other = tdb.openSecond();
        EXPECT_TRUE(other->exec("BEGIN IMMEDIATE"));
        tdb.db().setBusyTimeout(50);
        tdb.dialogs().clear();
        e.GXDspMnu("Grabar");
        other->exec("ROLLBACK");
        test::ExpectTheOneRefusal(tdb.dialogs());
        EXPECT_FALSE(e.isUnloaded());
        ran = true;
        Find<QPushButton>(e, "Btn_cancel")->click();
    });
    int padron = 2;
    int mode = 3;
    WDATOSCONTRIB::GXObjDsp(padron, mode);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Stored(2).padronNomCont, "ALVAREZ ROSA");
}

// The count only shows: Tab goes from the list to the buttons, so Enter then presses "Nuevo".
TEST_F(TaxpayerForms, TabGoesFromTheListToTheButtonsPastTheCount) {
    int number = 0;
    int mode = 0;
    Soon<WPADRON>([](WPADRON& f) {
        EXPECT_EQ(test::TabChain(Find<QLineEdit>(f, "edtGXVMaenombre"), 3),
                  (std::vector<std::string>{"ctrS6gs", "Btn_nuevo", "Btn_modificar"}));
        Find<QPushButton>(f, "Btn_cancelar")->click();
    });
    WPADRON::GXObjDsp(number, mode);
}

}  // namespace
}  // namespace tarvi::registries
