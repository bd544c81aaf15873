// The parcel line editor, the parcel list and its view, and the parcel steps of an operation
// entry, driven through their entries with the dialogs scripted.
#include "LabelCheck.h"
#include "OperationsTestSupport.h"
#include "db/ParcelRecords.h"
#include "operations/OperationStore.h"
#include "operations/Parcels.h"
#include "operations/ui/ParcelSteps.h"
#include "operations/ui/WCARGAPADRONMODIF.h"
#include "operations/ui/WPARTIDAINMOBILIARIA.h"
#include "shell/AppEnv.h"
#include "shell/Boxes.h"
#include "shell/Frame.h"
#include "shell/Grid.h"
#include "support/ShellFixture.h"
#include "support/StandingDeed.h"
#include "support/UnreadableTables.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QLabel>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace tarvi::operations {
namespace {

using test::M;

const DeedKey kDeed{"AG1", "A", 120, 2018, 0, 0};

class ParcelForms : public test::ShellTest {
protected:
    static void Set(QWidget& form, const char* box, const char* text) {
        if (auto* b = Find<QLineEdit>(form, box))
            b->setText(QString::fromLatin1(text));
    }
    static void Click(QWidget& form, const char* button) {
        if (auto* b = Find<QPushButton>(form, button))
            b->click();
    }

    // A complete parcel typed into the editor, then "&Grabar".
    static void TypeParcel(WCARGAPADRONMODIF& e, const char* valFis, const char* price = "0",
                           const char* type = "R", const char* share = "50") {
        FillParcel(e, valFis, price, type, share);
        Click(e, "gxBtn28");
    }
    static void FillParcel(WCARGAPADRONMODIF& e, const char* valFis, const char* price, const char* type,
                           const char* share) {
        Set(e, "edtGXVPpadpadreg", "1");
        Set(e, "edtGXVPpadpadpad", "4321");
        Set(e, "edtGXVPpadcert", "77");
        Set(e, "edtGXVPpadfecreg", "01/03/2018");
        Set(e, "edtGXVPpadparteind", share);
        if (auto* t = Find<QComboBox>(e, "cmbGXVPpadtinmue"))
            t->setCurrentIndex(t->findText(QString::fromLatin1(type)));
        Set(e, "edtGXVPpadvalfis", valFis);
        Set(e, "edtGXVPpadpreccon", price);
    }

    struct EditorCall {
        int group = 0;
        int line = 0;
        std::string mode = "INS";
        int code = 13;
        bool created = false;
    };
    void RunEditor(EditorCall& c) {
        std::string agent = kDeed.agent, pro = kDeed.protocol;
        int ano = kDeed.year, bis = kDeed.bis, sec = kDeed.sequence;
        long nro = kDeed.number;
        Money baseImp = M("50");
        WCARGAPADRONMODIF::GXObjDsp(agent, ano, bis, nro, pro, sec, c.group, c.line, c.mode, baseImp, c.code,
                                    &c.created);
    }
    // Runs the editor for a new parcel of `code` and reads back the parcel it stored.
    ParcelValues EnterParcel(int code) {
        EditorCall call;
        call.code = code;
        RunEditor(call);
        ParcelValues stored;
        EXPECT_EQ(ReadParcel(tdb.ctx(), kDeed, call.group, call.line, stored), db::RecordOutcome::Done);
        return stored;
    }
    Money RunList(int code = 13, Money total = {}, ParcelListResult* result = nullptr) {
        std::string agent = kDeed.agent, pro = kDeed.protocol, descrip = "COMPRAVENTA";
        int ano = kDeed.year, bis = kDeed.bis, sec = kDeed.sequence;
        long nro = kDeed.number;
        Money baseImp = M("50");
        WPARTIDAINMOBILIARIA::GXObjDsp(agent, descrip, code, ano, bis, nro, pro, sec, total, baseImp, result);
        return total;
    }
    void Store(int group, const char* importe, int code = 13, const DeedKey& deed = kDeed) {
        ParcelValues v;
        v.cert = 1;
        v.padReg = 1;
        v.padPad = 10;
        v.tInmue = "R";
        v.importe = M(importe);
        ASSERT_EQ(PGRABADATOSPADRON(tdb.ctx(), deed, group, 0, v, code).outcome, db::RecordOutcome::Done);
    }
    int Groups() {
        db::Recordset rs(tdb.db(), "PERPADRON", "IPERPADRON");
        int n = 0;
        for (bool more = rs.moveFirst(); more; more = rs.moveNext())
            ++n;
        return n;
    }
    db::PerpadronRecord Group(int number) {
        db::Recordset rs(tdb.db(), "PERPADRON", "IPERPADRON");
        db::PerpadronRecord out;
        for (bool more = rs.moveFirst(); more; more = rs.moveNext())
            if (rs.integer("PPadNro") == number && rs.integer("PCabEsBis") == kDeed.bis &&
                rs.integer("PCabEsSec") == kDeed.sequence)
                out = db::PerpadronMap().read(rs);
        return out;
    }
};

// ---- the parcel line editor ----

TEST_F(ParcelForms, EditorStoresTheBaseComputedAtSaveFromTheValuesOnScreen) {
    struct Case {
        const char* type;
        const char* valFis;
        const char* price;
        int code;
        const char* vir;
        const char* base;  // nullptr: refused
    };
    const Case cases[] = {
        {"R", "1000", "0", 1, "1500", "1500"},
        {"R", "1000", "1200", 1, "1500", "1500"},
        {"R", "1000", "1500", 1, "1500", "1500"},
        {"R", "1000", "2000", 1, "1500", "2000"},
        {"U", "1000", "0", 1, "1000", "1000"},
        {"R", "1000", "0", 13, "1500", nullptr},   // a price is required
        {"R", "1000", "1600", 13, "1500", "1600"},
    };
    for (const Case& c : cases) {
        tdb.dialogs().clear();
        Soon<WCARGAPADRONMODIF>([&](WCARGAPADRONMODIF& e) {
            TypeParcel(e, c.valFis, c.price, c.type);
            EXPECT_EQ(e.values().vir, M(c.vir)) << c.type << c.price;
            if (!c.base)
                Click(e, "Btn_cancel");
        });
        EditorCall call;
        call.code = c.code;
        RunEditor(call);
        if (!c.base) {
            EXPECT_EQ(tdb.dialogs().texts(),
                      (std::vector<std::string>{"Impuesto Calculado no debe ser cero!", "No Graba"}));
            EXPECT_EQ(call.line, 0);
            continue;
        }
        EXPECT_TRUE(tdb.dialogs().texts().empty()) << c.price;
        ParcelValues stored;
        ASSERT_EQ(ReadParcel(tdb.ctx(), kDeed, call.group, call.line, stored), db::RecordOutcome::Done);
        EXPECT_EQ(stored.vir, M(c.vir));
        EXPECT_EQ(stored.importe, M(c.base)) << c.type << " " << c.price << " " << c.code;
    }
}

// The VIR and the base shown follow the boxes whatever order they are filled in, and are what the
// save stores: the valuation typed before the share, the price after both, each box reached by a
// click as a hand makes it.
TEST_F(ParcelForms, EditorShowsTheVirAndBaseItStoresInAnyOrderOfTheBoxes) {
    Soon<WCARGAPADRONMODIF>([this](WCARGAPADRONMODIF& e) {
        const auto typeInto = [this, &e](const char* box, const char* text) {
            holdClick(Find<QLineEdit>(e, box));
            typeKeys(text);
        };
        Set(e, "edtGXVPpadpadreg", "1");
        Set(e, "edtGXVPpadpadpad", "4321");
        Set(e, "edtGXVPpadcert", "77");
        Set(e, "edtGXVPpadfecreg", "01/03/2018");
        typeInto("edtGXVPpadvalfis", "1000000");
        typeInto("edtGXVPpadparteind", "100");
        holdClick(Find<QLineEdit>(e, "edtGXVPpadpreccon"));
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadvir")->text(), "3000000.00") << "the share left recomputes it";
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadimporte")->text(), "3000000.00");
        typeKeys("1500000");
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadvir")->text(), "3000000.00");
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadimporte")->text(), "3000000.00") << "the larger of VIR and price";
        typeInto("edtGXVPpadpreccon", "4000000");
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadimporte")->text(), "4000000.00");
        // The type changed last: urban, two times the valuation. Leaving the type shows the VIR
        // at once, and the base with it, before the price is touched again.
        auto* type = Find<QComboBox>(e, "cmbGXVPpadtinmue");
        type->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        typeKeys("U");
        ASSERT_EQ(type->currentText(), QStringLiteral("U"));
        holdClick(Find<QLineEdit>(e, "edtGXVPpadpreccon"));
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadvir")->text(), "2000000.00") << "the type left recomputes it";
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadimporte")->text(), "4000000.00") << "the larger of VIR and price";
        typeKeys("0");
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadvir")->text(), "2000000.00");
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadimporte")->text(), "2000000.00");
        Click(e, "gxBtn28");
        EXPECT_TRUE(tdb.dialogs().texts().empty());
        if (!e.isUnloaded())
            e.closeForFrame();
    });
    const ParcelValues stored = EnterParcel(1);
    EXPECT_EQ(stored.vir, M("2000000"));
    EXPECT_EQ(stored.importe, M("2000000"));
}

// By keys only: Enter through every box, the amounts as a clerk writes them. From the last box
// Enter goes back to the first one, never to "Cerrar", and it never saves.
TEST_F(ParcelForms, EditorByKeysEnterNeverLandsOnCerrarAndReadsClerksAmounts) {
    Soon<WCARGAPADRONMODIF>([this](WCARGAPADRONMODIF& e) {
        auto* letter = Find<QComboBox>(e, "cmbGXVPpadpadlet");
        ASSERT_EQ(QApplication::focusWidget(), letter);
        pressKey(Qt::Key_Return);
        for (const char* typed : {"1", "4321", "0", "77", "01/03/2018", "50"}) {
            typeKeys(typed);
            pressKey(Qt::Key_Return);
        }
        EXPECT_EQ(QApplication::focusWidget(), Find<QComboBox>(e, "cmbGXVPpadtinmue"));
        pressKey(Qt::Key_Return);
        typeKeys("1.234,56");  // the fiscal valuation
        pressKey(Qt::Key_Return);
        EXPECT_EQ(e.values().valFis, M("1234.56"));
        EXPECT_EQ(e.values().vir, M("1851.84"));
        typeKeys("2.000,5");  // the price
        pressKey(Qt::Key_Return);
        EXPECT_EQ(e.values().importe, M("2000.5"));
        EXPECT_EQ(QApplication::focusWidget(), letter) << "back to the first box";
        for (int i = 0; i < 3; ++i)
            pressKey(Qt::Key_Enter);
        ASSERT_FALSE(e.isUnloaded()) << "Enter neither closed nor saved";
        EXPECT_EQ(Groups(), 0);
        EXPECT_TRUE(tdb.dialogs().texts().empty());
        Click(e, "gxBtn28");
    });
    const ParcelValues stored = EnterParcel(1);
    EXPECT_EQ(stored.valFis, M("1234.56"));
    EXPECT_EQ(stored.precCon, M("2000.5"));
    EXPECT_EQ(stored.importe, M("2000.5"));
}

TEST_F(ParcelForms, EditorSaveRunsEveryCheckThenSaysNoGraba) {
    Soon<WCARGAPADRONMODIF>([](WCARGAPADRONMODIF& e) {
        Find<QComboBox>(e, "cmbGXVPpadtinmue")->setCurrentIndex(-1);
        Set(e, "edtGXVPpadparteind", "50");
        Click(e, "gxBtn28");
        EXPECT_EQ(e.values().parteInd, M("50"));
        Set(e, "edtGXVPpadparteind", "0");
        QApplication::processEvents();
        Click(e, "gxBtn28");
        Click(e, "Btn_cancel");
    });
    EditorCall call;
    call.group = 4;
    call.line = 0;
    RunEditor(call);
    const std::vector<std::string> all{"Debe Ingresar Nro. de Reg.!", "Debe Ingresar Nro. de Padrón!",
                                       "Debe Ingresar Nro. de Certificado. Si no tiene Nro.Certificado ingrese 1!",
                                       "Debe Ingresar Fecha de Certificado!", "Debe Ingresar Valuación Fiscal!",
                                       "Impuesto Calculado no debe ser cero!", "Debe ingresar Tipo Inmueble R ó U",
                                       "No tiene Parte Indivisa", "No Graba"};
    std::vector<std::string> expected(all.begin(), all.end());
    expected.erase(expected.begin() + 7);  // the first save had a share
    expected.insert(expected.end(), all.begin(), all.end());
    EXPECT_EQ(tdb.dialogs().texts(), expected);
    EXPECT_EQ(call.group, 4);  // "Cerrar" gives the parameters back as they came
    EXPECT_EQ(call.line, 0);
    EXPECT_EQ(Groups(), 0);
}

// A share above the whole is refused where it was typed, and by the save, never taken as 100; a
// valuation written with its thousands separators at the box's full width is read whole.
TEST_F(ParcelForms, EditorRefusesAShareAboveTheWholeAndReadsAFullWidthValuation) {
    const std::string range = "Porcentaje inválido: admite de 0 a 100.";
    Soon<WCARGAPADRONMODIF>([&](WCARGAPADRONMODIF& e) {
        Set(e, "edtGXVPpadpadreg", "1");
        Set(e, "edtGXVPpadpadpad", "4321");
        Set(e, "edtGXVPpadcert", "77");
        Set(e, "edtGXVPpadfecreg", "01/03/2018");
        auto* share = Find<QLineEdit>(e, "edtGXVPpadparteind");
        test::TypeOver(share, "150");
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{range});
        EXPECT_EQ(QApplication::focusWidget(), share);
        EXPECT_EQ(share->text(), "150");
        tdb.dialogs().clear();
        holdClick(Find<QPushButton>(e, "gxBtn28"));
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{range}) << "no check ran, nothing saved";
        EXPECT_EQ(QApplication::focusWidget(), share);
        EXPECT_EQ(share->text(), "150");
        EXPECT_EQ(e.values().parteInd, Money{}) << "never 100";

        tdb.dialogs().clear();
        test::TypeOver(share, "100");
        pressKey(Qt::Key_Tab);
        auto* valuation = Find<QLineEdit>(e, "edtGXVPpadvalfis");
        test::TypeOver(valuation, "999.999.999,99");
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(e.values().valFis, M("999999999.99"));
        Set(e, "edtGXVPpadpreccon", "1");
        holdClick(Find<QPushButton>(e, "gxBtn28"));
        EXPECT_TRUE(tdb.dialogs().texts().empty());
    });
    const ParcelValues stored = EnterParcel(1);
    EXPECT_EQ(stored.parteInd, M("100"));
    EXPECT_EQ(stored.valFis, M("999999999.99"));
}

TEST_F(ParcelForms, EditorLoadsAStoredParcelByItsFullKeyInUpdateMode) {
    Store(0, "10");
    Soon<WCARGAPADRONMODIF>([](WCARGAPADRONMODIF& e) {
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadpadpad")->text(), "10");
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadimporte")->text(), "10.00");
        TypeParcel(e, "2000", "0", "U", "100");
    });
    EditorCall found{1, 1, "UPD", 1};
    RunEditor(found);
    EXPECT_EQ(found.line, 1);
    EXPECT_FALSE(found.created);
    ParcelValues stored;
    ASSERT_EQ(ReadParcel(tdb.ctx(), kDeed, 1, 1, stored), db::RecordOutcome::Done);
    EXPECT_EQ(stored.importe, M("4000"));

    // Not found: the defaults, and a save that passes its checks writes nothing and says so.
    Soon<WCARGAPADRONMODIF>([](WCARGAPADRONMODIF& e) {
        EXPECT_EQ(Find<QComboBox>(e, "cmbGXVPpadpadlet")->currentText(), "A");
        EXPECT_EQ(Find<QComboBox>(e, "cmbGXVPpadtinmue")->currentText(), "R");
        EXPECT_EQ(Find<QLineEdit>(e, "edtGXVPpadpadpad")->text(), "0");
        TypeParcel(e, "2000");
        ASSERT_FALSE(e.isUnloaded());
        Click(e, "Btn_cancel");
    });
    EditorCall missing{1, 5, "UPD", 1};
    RunEditor(missing);
    EXPECT_EQ(tdb.dialogs().texts().size(), 1u);
    EXPECT_EQ(missing.line, 5);
    EXPECT_EQ(Groups(), 1);
}

// ---- the parcel list ----

TEST_F(ParcelForms, ListShowsTheOperationsParcelsWithFourDecimalTotalsAndStoresEachGroup) {
    const DeedKey bis{"AG1", "A", 120, 2018, 1, 0};
    const DeedKey sec{"AG1", "A", 120, 2018, 0, 1};
    Store(0, "1000.1234");  // group 1
    Store(1, "0.0001");
    Store(0, "2");          // group 2
    Store(0, "5");          // group 3, confirmed below
    Store(0, "7", 17);      // group 4, another code
    Store(0, "9", 13, bis);
    Store(0, "9", 13, sec);
    ASSERT_EQ(PGRABAINMUE(tdb.ctx(), kDeed, 13, {{3, {}}}, 1).written, 1);

    Soon<WPARTIDAINMOBILIARIA>([](WPARTIDAINMOBILIARIA& l) {
        QAbstractItemModelTester tester(&l.grid()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(l.count(), 3);
        EXPECT_EQ(Find<QLineEdit>(l, "edtGXVXson")->text(), "3");
        EXPECT_EQ(Find<QLineEdit>(l, "edtGXVXtotal")->text(), "1002.12");
        EXPECT_EQ(l.grid()->model().columnCount(), 21);
        EXPECT_TRUE(l.grid()->isColumnHidden(20));
        Click(l, "gxBtn44");
    });
    ParcelListResult result;
    EXPECT_EQ(RunList(13, M("3"), &result), M("1002.1235"));
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.takenGroups, (std::vector<int>{1, 2}));
    EXPECT_EQ(Group(1).pPadTotal, M("1000.1235"));
    EXPECT_EQ(Group(2).pPadTotal, M("2"));
    EXPECT_EQ(Group(3).pPadTotal, Money{});
}

TEST_F(ParcelForms, ListButtonsAddModifyDeleteAndDoNothingWithoutARow) {
    Soon<WPARTIDAINMOBILIARIA>([this](WPARTIDAINMOBILIARIA& l) {
        // The list's model watched through every reload, from empty to two rows and back to one.
        QAbstractItemModelTester tester(&l.grid()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(l.grid()->activeRow(), -1);
        Click(l, "gxBtn40");  // nothing chosen: no editor, nothing deleted
        Click(l, "gxBtn41");
        for (const char* value : {"100", "300"}) {
            Soon<WCARGAPADRONMODIF>([value](WCARGAPADRONMODIF& e) { TypeParcel(e, value, "0", "U", "100"); });
            Click(l, "gxBtn39");
        }
        EXPECT_EQ(l.count(), 2);
        EXPECT_EQ(l.total(), M("800"));
        l.grid()->setActiveRow(0);
        Soon<WCARGAPADRONMODIF>([](WCARGAPADRONMODIF& e) { TypeParcel(e, "50", "0", "U", "100"); });
        Click(l, "gxBtn40");
        EXPECT_EQ(l.total(), M("700"));
        l.grid()->setActiveRow(1);
        Click(l, "gxBtn41");
        EXPECT_EQ(l.count(), 1);
        EXPECT_EQ(l.total(), M("100"));
        tdb.dialogs().nextAnswer(true);
        QTest::keyClick(&l, Qt::Key_Escape);
    });
    ParcelListResult result;
    EXPECT_EQ(RunList(1, M("3"), &result), M("3"));  // Esc: the total comes back as passed
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.createdGroups, std::vector<int>{1});
    EXPECT_EQ(result.deletedGroups, std::vector<int>{1});
    EXPECT_EQ(Groups(), 0);
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Cancela esta Carga de Datos?"});
}

// A double click on the editor's "&Grabar" saves the parcel and closes the editor; its second
// press, which comes once the list has taken over again, was the editor's, not the "&Grabar" of
// the list it uncovered: the list stays open.
TEST_F(ParcelForms, ADoubleClickOnTheEditorsGrabarLeavesTheListOpen) {
    bool ran = false;
    Soon<WPARTIDAINMOBILIARIA>([&](WPARTIDAINMOBILIARIA& l) {
        QPoint at;
        Soon<WCARGAPADRONMODIF>([&](WCARGAPADRONMODIF& e) {
            ran = true;
            FillParcel(e, "100", "0", "U", "100");
            const auto area = [this](const QWidget* b) { return QRect(b->mapTo(&frame, QPoint(0, 0)), b->size()); };
            const QRect both = area(Find<QPushButton>(e, "gxBtn28")) & area(Find<QPushButton>(l, "gxBtn44"));
            ASSERT_FALSE(both.isEmpty()) << "the editor's Grabar lies over the list's";
            at = both.center();
            firstOfDoubleClickAt(at);
            if (!e.isUnloaded())
                e.closeForFrame();
        });
        Click(l, "gxBtn39");
        holdClickAt(at);
        EXPECT_FALSE(l.isUnloaded());
        EXPECT_EQ(l.count(), 1);
        tdb.dialogs().nextAnswer(true);
        if (!l.isUnloaded())
            QTest::keyClick(&l, Qt::Key_Escape);
    });
    ParcelListResult result;
    RunList(1, {}, &result);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Cancela esta Carga de Datos?"});
}

TEST_F(ParcelForms, CancelAsksAndOnYesDeletesOnlyTheListedGroups) {
    Store(0, "1");      // group 1, listed
    Store(0, "2", 17);  // group 2, another code
    Store(0, "3");      // group 3, confirmed
    ASSERT_EQ(PGRABAINMUE(tdb.ctx(), kDeed, 13, {{3, {}}}, 1).written, 1);
    Soon<WPARTIDAINMOBILIARIA>([this](WPARTIDAINMOBILIARIA& l) {
        tdb.dialogs().nextAnswer(false);
        Click(l, "gxBtn47");
        ASSERT_FALSE(l.isUnloaded());
        EXPECT_EQ(Groups(), 3);
        tdb.dialogs().nextAnswer(true);
        Click(l, "gxBtn47");
    });
    EXPECT_EQ(RunList(13, M("4")), M("4"));
    ASSERT_EQ(tdb.dialogs().shown().size(), 2u);
    EXPECT_EQ(tdb.dialogs().shown()[0].text, "Cancela esta Carga de Datos?");
    EXPECT_FALSE(tdb.dialogs().shown()[0].defaultYes);
    EXPECT_EQ(Groups(), 2);
    EXPECT_EQ(Group(1).pPadNro, 0);
}

// "Cancelar", Esc, the window's close box and the menu's "Cerrar" are the list's one way out:
// after a parcel was saved each asks what "Cancelar" asks; No keeps the list and the parcel, Yes
// deletes the listed groups and hands the total back as it came.
TEST_F(ParcelForms, EveryWayOutOfTheListAsksTheSame) {
    for (const char* way : {"Cancelar", "Esc", "close box", "Cerrar"}) {
        SCOPED_TRACE(way);
        tdb.dialogs().clear();
        bool ran = false;
        Soon<WPARTIDAINMOBILIARIA>([&](WPARTIDAINMOBILIARIA& l) {
            ran = true;
            Soon<WCARGAPADRONMODIF>([](WCARGAPADRONMODIF& e) { TypeParcel(e, "100", "0", "U", "100"); });
            Click(l, "gxBtn39");
            ASSERT_EQ(l.count(), 1);
            QPointer<WPARTIDAINMOBILIARIA> list(&l);
            for (const bool yes : {false, true}) {
                tdb.dialogs().nextAnswer(yes);
                leaveBy(way, l, Find<QPushButton>(l, "gxBtn47"));
                ASSERT_EQ(!list || list->isUnloaded(), yes);
                EXPECT_EQ(Groups(), yes ? 0 : 1);
            }
        });
        ParcelListResult result;
        EXPECT_EQ(RunList(1, M("4"), &result), M("4"));
        EXPECT_TRUE(ran);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(tdb.dialogs().texts(),
                  (std::vector<std::string>{"Cancela esta Carga de Datos?", "Cancela esta Carga de Datos?"}));
    }
}

TEST_F(ParcelForms, ViewListsConfirmedGroupsReadOnlyAndClosesOnEsc) {
    Store(0, "1");
    Store(0, "2");
    ASSERT_EQ(PGRABAINMUE(tdb.ctx(), kDeed, 13, {{2, {}}}, 1).written, 1);
    Soon<WPARTIDAINMOBI2>([](WPARTIDAINMOBI2& v) {
        EXPECT_EQ(v.count(), 2);
        EXPECT_EQ(v.grid()->model().columnCount(), 20);
        EXPECT_EQ(v.grid()->model().headerData(9, Qt::Horizontal).toString(), "Fecha Registro");
        EXPECT_EQ(v.findChild<QPushButton*>(QStringLiteral("gxBtn39")), nullptr);
        QTest::keyClick(&v, Qt::Key_Escape);
    });
    std::string agent = kDeed.agent, pro = kDeed.protocol, descrip = "X";
    int code = 13, ano = kDeed.year, bis = kDeed.bis, sec = kDeed.sequence;
    long nro = kDeed.number, line = 1;
    WPARTIDAINMOBI2::GXObjDsp(agent, descrip, code, ano, bis, nro, pro, sec, line);
    EXPECT_EQ(shell::FormBase::loaded(QStringLiteral("WPARTIDAINMOBI2")), nullptr);
}

// A list whose parcels cannot be read shows none, says why, and "&Grabar" reads it again
// before it hands back a total: an unread list is no total of 0.
TEST_F(ParcelForms, AListThatCannotBeReadShowsNoneAndGrabarReadsItAgain) {
    Store(0, "1000");
    // The list's own word on it (the program's general note on a failed read may follow).
    const auto said = [this] {
        int n = 0;
        for (const std::string& t : tdb.dialogs().texts())
            n += t.rfind("Error No. ", 0) == 0 ? 1 : 0;
        return n;
    };
    std::optional<test::UnreadableTables> unreadable(std::in_place, tdb.db(), std::set<std::string>{"PERPADRON1"});
    Soon<WPARTIDAINMOBILIARIA>([&](WPARTIDAINMOBILIARIA& l) {
        EXPECT_EQ(l.grid()->model().rowCount(), 0);
        EXPECT_EQ(l.count(), 0);
        EXPECT_EQ(l.total(), Money{});
        EXPECT_EQ(said(), 1);
        Click(l, "gxBtn44");
        ASSERT_TRUE(l.isOpen()) << "still unread: nothing handed back";
        EXPECT_EQ(said(), 2);
        unreadable.reset();
        Click(l, "gxBtn44");
    });
    ParcelListResult result;
    EXPECT_EQ(RunList(13, M("5"), &result), M("1000"));
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.takenGroups, std::vector<int>{1});
    EXPECT_EQ(said(), 2);
}

// ---- the look of the three forms ----

TEST_F(ParcelForms, LabelsAreWholeAndClearOfTheirBoxes) {
    Soon<WPARTIDAINMOBILIARIA>([this](WPARTIDAINMOBILIARIA& l) {
        test::ExpectLabelsClear(l);
        test::ExpectGridsInside(l);
        test::ExpectButtonsWhole(l);
        Soon<WCARGAPADRONMODIF>([](WCARGAPADRONMODIF& e) {
            test::ExpectLabelsClear(e);
            Click(e, "Btn_cancel");
        });
        Click(l, "gxBtn39");
        tdb.dialogs().nextAnswer(true);
        QTest::keyClick(&l, Qt::Key_Escape);
    });
    RunList();
    Soon<WPARTIDAINMOBI2>([](WPARTIDAINMOBI2& v) {
        test::ExpectLabelsClear(v);
        test::ExpectGridsInside(v);
        test::ExpectButtonsWhole(v);
        QTest::keyClick(&v, Qt::Key_Escape);
    });
    std::string agent = kDeed.agent, pro = kDeed.protocol, descrip = "X";
    int code = 13, ano = kDeed.year, bis = kDeed.bis, sec = kDeed.sequence;
    long nro = kDeed.number, line = 1;
    WPARTIDAINMOBI2::GXObjDsp(agent, descrip, code, ano, bis, nro, pro, sec, line);
}

// ---- the parcel steps of an operation entry ----

class ParcelEntrySteps : public ParcelForms {
protected:
    ParcelEntrySteps() {
        test::InsertCode(tdb.db(), {2, 1, "0.01", "0", "0", 1, "50"});  // real estate at 50 per cent
        test::InsertCode(tdb.db(), {1, 1, "0.01", "0", "0"});
        test::StandingDeed(tdb.db(), kDeed);
    }
    std::unique_ptr<PerceptionCalculator> Panel(Date deedDate) {
        auto c = std::make_unique<PerceptionCalculator>(tdb.ctx(), deedDate);
        (void)c->start();
        return c;
    }
    // The code box left with `code`: the calculator's check, then the parcels step.
    std::optional<Money> LeaveCode(PerceptionCalculator& calc, int code) {
        (void)calc.leaveCode(code);
        std::optional<Money> total = steps.afterCodeCheck({tdb.ctx(), kDeed, calc});
        if (total)
            (void)calc.parcelsTotal(*total);
        return total;
    }
    // The save: the line stored with the groups the steps say it took, then the steps told.
    void Store(PerceptionCalculator& calc) {
        const ParcelStep step{tdb.ctx(), kDeed, calc};
        ASSERT_EQ(StoreOperation(tdb.ctx(), calc.lineToStore(kDeed, {}), steps.takenGroups(step)).outcome,
                  db::RecordOutcome::Done);
        steps.afterLineStored(step);
    }
    // The list opens: one parcel typed, then "&Grabar", or Esc answered Yes (the parcel goes).
    void AddOneParcelThen(const char* valFis, bool save) {
        Soon<WPARTIDAINMOBILIARIA>([this, valFis, save](WPARTIDAINMOBILIARIA& l) {
            Soon<WCARGAPADRONMODIF>([valFis](WCARGAPADRONMODIF& e) { TypeParcel(e, valFis, "0", "U", "50"); });
            Click(l, "gxBtn39");
            if (save) {
                Click(l, "gxBtn44");
                return;
            }
            tdb.dialogs().nextAnswer(true);
            QTest::keyClick(&l, Qt::Key_Escape);
        });
    }
    ParcelSteps steps;
};


TEST_F(ParcelEntrySteps, OnlyADeedOf2017OrLaterOpensTheList) {
    auto old = Panel(Date(2016, 6, 1));
    EXPECT_FALSE(LeaveCode(*old, 2).has_value());
    auto recent = Panel(Date(2017, 1, 2));
    EXPECT_FALSE(LeaveCode(*recent, 1).has_value());  // not real estate
    AddOneParcelThen("100000", true);
    std::optional<Money> total = LeaveCode(*recent, 2);
    ASSERT_TRUE(total.has_value());
    EXPECT_EQ(*total, M("100000"));
    // The total is the valuation; the base per cent is the calculator's to apply, once.
    EXPECT_EQ(recent->values().pDetValFis, M("100000"));
    // Taken: the list stays shut and the same code keeps the total as its valuation.
    EXPECT_EQ(LeaveCode(*recent, 2), std::optional<Money>(M("100000")));
    EXPECT_EQ(recent->values().pDetValFis, M("100000"));
    steps.panelClosing({tdb.ctx(), kDeed, *old});
    steps.panelClosing({tdb.ctx(), kDeed, *recent});
    EXPECT_EQ(Groups(), 0);  // nothing stored: the entry's group goes
}

TEST_F(ParcelEntrySteps, AStoredLineConfirmsItsGroupsAndTheNextOperationStartsEmpty) {
    {
        auto calc = Panel(Date(2018, 5, 1));
        AddOneParcelThen("500", false);  // Esc answered Yes: nothing taken, the group gone
        EXPECT_EQ(LeaveCode(*calc, 2), std::optional<Money>(Money{}));
        EXPECT_EQ(Groups(), 0);
        AddOneParcelThen("1000", true);
        EXPECT_EQ(LeaveCode(*calc, 2), std::optional<Money>(M("1000")));
        EXPECT_FALSE(LeaveCode(*calc, 1).has_value());  // another code drops what was taken
        AddOneParcelThen("2000", true);   // back on 2, the list lists both groups' parcels
        EXPECT_EQ(LeaveCode(*calc, 2), std::optional<Money>(M("3000")));
        Store(*calc);
        steps.panelClosing({tdb.ctx(), kDeed, *calc});
    }
    EXPECT_EQ(Groups(), 2);
    EXPECT_EQ(Group(1).pPadConfir, "S");
    EXPECT_EQ(Group(2).pPadConfir, "S");
    EXPECT_EQ(Group(1).pPadDetNro, 1);  // the stored line owns them
    EXPECT_EQ(Group(2).pPadDetNro, 1);

    auto next = Panel(Date(2018, 5, 1));
    Soon<WPARTIDAINMOBILIARIA>([this](WPARTIDAINMOBILIARIA& l) {
        EXPECT_EQ(l.count(), 0);
        tdb.dialogs().nextAnswer(true);
        l.subWindow()->close();  // the close box
    });
    EXPECT_EQ(LeaveCode(*next, 2), std::optional<Money>(Money{}));
    steps.panelClosing({tdb.ctx(), kDeed, *next});
    EXPECT_EQ(Groups(), 2);
}

TEST_F(ParcelEntrySteps, AnotherCodeDropsTheTakenParcelsAndTheirGroupsGoAtClose) {
    auto calc = Panel(Date(2018, 5, 1));
    AddOneParcelThen("1000", true);
    ASSERT_EQ(LeaveCode(*calc, 2), std::optional<Money>(M("1000")));
    EXPECT_FALSE(LeaveCode(*calc, 1).has_value());
    EXPECT_TRUE(steps.panel(*calc)->taken.empty());
    Store(*calc);
    steps.panelClosing({tdb.ctx(), kDeed, *calc});
    EXPECT_EQ(Groups(), 0);
}

}  // namespace
}  // namespace tarvi::operations
