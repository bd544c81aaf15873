// The localities list and prompt WLOCALIDAD and the locality transaction TLOCALIDAD.
#include "RegistryRows.h"
#include "support/ShellFixture.h"
#include "support/FormTestSupport.h"

#include "registries/ui/TLOCALIDAD.h"
#include "registries/ui/WLOCALIDAD.h"
#include "shell/Grid.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarvi::registries {
namespace {

// Holds the five by-reference arguments of WLOCALIDAD::GXObjDsp, preset to values no locality has
// so a test can see which ones the prompt overwrote; mode 1 shows Seleci, mode 0 hides it.
struct Prompt {
    std::string postal = "ENTRADA";
    int mode = 1;
    int code = 99;
    std::string name = "ENTRADA";
    int province = 9;
    void open() { WLOCALIDAD::GXObjDsp(postal, mode, code, name, province); }
};

class LocalityForms : public test::ShellTest {
protected:
    void AddThree() {
        // List order is by name: BETA (2), GAMMA (7), OMEGA (1).
        test::AddLocality(tdb.db(), 1, 3, "OMEGA", "9000");
        test::AddLocality(tdb.db(), 2, 1, "BETA", "4600");
        test::AddLocality(tdb.db(), 7, 2, "GAMMA", "5000");
    }
    std::string StoredPostal(int code) {
        db::Recordset rs(tdb.db(), "LOCALIDAD", "ILOCALIDAD");
        return rs.seek("=", {db::Value{static_cast<std::int64_t>(code)}}) ? rs.text("LocPos") : "<none>";
    }
};

TEST_F(LocalityForms, CancelReturnsTheFirstListedLocalityNotTheValuesGiven) {
    AddThree();
    Prompt p;
    Soon<WLOCALIDAD>([](WLOCALIDAD& f) {
        // With Fatal reporting, any breach of the item-model contract during the F5 reload aborts
        // the test.
        QAbstractItemModelTester tester(&f.grid()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QTest::keyClick(&f, Qt::Key_F5);  // a reload under the tester's eye
        EXPECT_EQ(f.count(), 3);
        EXPECT_TRUE(Find<QPushButton>(f, "Seleci")->isVisibleTo(&f));
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    p.open();
    // Cancel still writes the first listed row into every output: BETA, code 2, province 1, postal
    // 4600; mode stays 1.
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(p.postal, "4600");
    EXPECT_EQ(p.name, "BETA");
    EXPECT_EQ(p.province, 1);
    EXPECT_EQ(p.mode, 1);
}

TEST_F(LocalityForms, TheResultsFollowTheCursorAndSelectCloses) {
    AddThree();
    Prompt cancelled;
    Soon<WLOCALIDAD>([](WLOCALIDAD& f) {
        // Row 2 is OMEGA, code 1: cancelling returns the row under the cursor, not only the first.
        f.grid()->setActiveRow(2);
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    cancelled.open();
    EXPECT_EQ(cancelled.code, 1);
    EXPECT_EQ(cancelled.name, "OMEGA");

    Prompt chosen;
    Soon<WLOCALIDAD>([](WLOCALIDAD& f) {
        // Row 1 is GAMMA: code 7, postal 5000, province 2.
        f.grid()->setActiveRow(1);
        Find<QPushButton>(f, "Seleci")->click();
    });
    chosen.open();
    EXPECT_EQ(chosen.code, 7);
    EXPECT_EQ(chosen.postal, "5000");
    EXPECT_EQ(chosen.province, 2);
}

TEST_F(LocalityForms, AnEmptyListReturnsNothingAndSelectStaysOpen) {
    Prompt p;
    bool stayed = false;
    Soon<WLOCALIDAD>([&](WLOCALIDAD& f) {
        Find<QPushButton>(f, "Seleci")->click();
        QApplication::processEvents();
        // Select on no rows neither unloads the form nor asks it to close.
        stayed = !f.isUnloaded() && !f.closeAsked();
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    p.open();
    EXPECT_TRUE(stayed);
    // An empty list resets every output to empty or zero instead of keeping ENTRADA, 99 and 9.
    EXPECT_EQ(p.postal, "");
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.province, 0);
}

TEST_F(LocalityForms, TheFilterListsNamesContainingItAndMaintenanceHidesSelect) {
    AddThree();
    Prompt p;
    // Mode 0 is the maintenance list, where Seleci is hidden.
    p.mode = 0;
    Soon<WLOCALIDAD>([](WLOCALIDAD& f) {
        EXPECT_FALSE(Find<QPushButton>(f, "Seleci")->isVisibleTo(&f));
        auto* filter = Find<QLineEdit>(f, "edtGXVLocdes2");
        filter->setFocus();
        // MM is contained only in GAMMA, after the refresh applies it.
        filter->setText("MM");
        Find<QPushButton>(f, "Btn_refresh")->click();
        EXPECT_EQ(f.count(), 1);
        EXPECT_EQ(f.grid()->activeText("LocDes"), "GAMMA");
        // The menu's select still closes the maintenance list on a listed row.
        f.GXDspMnu("Seleccionar");
    });
    p.open();
    // The menu's select returned GAMMA's code.
    EXPECT_EQ(p.code, 7);
}

TEST_F(LocalityForms, NewAndModifyOpenTheTransactionThenShowTheListFromItsFirstRow) {
    AddThree();
    Prompt p;
    Soon<WLOCALIDAD>([&](WLOCALIDAD& f) {
        struct Case {
            const char* button;
            int row;          // the row the cursor is on before
            const char* mode;
            int code;         // the code handed to the transaction
        };
        // By name: BETA (2), GAMMA (7), OMEGA (1). A new code is the highest plus 1, whatever
        // row the cursor is on.
        for (const Case& c : {Case{"Btn_nuevo", 2, "INS", 8}, Case{"Btn_modificar", 1, "UPD", 7}}) {
            f.grid()->setActiveRow(c.row);
            Soon<TLOCALIDAD>([&](TLOCALIDAD& t) {
                EXPECT_EQ(t.fieldInteger(1), c.code) << c.button;
                EXPECT_EQ(t.entryMode(), c.mode) << c.button;
                if (std::string(c.mode) == "UPD") {  // the called row shows before any box is entered
                    EXPECT_EQ(Find<QLineEdit>(t, "edtGXA37")->text(), QStringLiteral("GAMMA"));
                    EXPECT_EQ(Find<QComboBox>(t, "cmbGXA36")->currentData().toInt(), 2);
                }
                Find<QPushButton>(t, "Btn_cancel")->click();
            });
            Find<QPushButton>(f, c.button)->click();
            // Each transaction reloads the list and moves the cursor back to row 0.
            EXPECT_EQ(f.grid()->activeRow(), 0) << c.button;
        }
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    p.open();
    // The results describe the first row of the list reloaded after the transaction.
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(p.name, "BETA");
}

class LocalityTransaction : public LocalityForms {
protected:
    // Focuses the box with a tab reason and lets events run before setting text, so the form's
    // entry handling runs as when a person tabs in; a combo box only gets the focus.
    static void Enter(QWidget* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setText(text);
    }
};

TEST_F(LocalityTransaction, APostalCodeHeldByAnotherLocalityIsRefusedUntilChanged) {
    AddThree();
    // Locality 3 holds a blank postal code, which makes an empty code count as taken.
    test::AddLocality(tdb.db(), 3, 1, "SIN CODIGO", "   ");
    bool ran = false;
    Soon<TLOCALIDAD>([&](TLOCALIDAD& t) {
        auto* province = Find<QComboBox>(t, "cmbGXA36");
        Enter(province, {});
        // The province box lists 23 entries.
        EXPECT_EQ(province->count(), 23);
        province->setCurrentIndex(0);
        Enter(Find<QLineEdit>(t, "edtGXA37"), "NUEVA");
        // Surrounding blanks do not hide BETA's 4600: the padded code is refused as taken.
        Enter(Find<QLineEdit>(t, "edtGXA38"), " 4600 ");
        Find<QPushButton>(t, "Btn_confirm")->click();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{TLOCALIDAD::kPostalTaken});
        EXPECT_EQ(tdb.dialogs().shown().back().icon, BoxIcon::Warning);
        EXPECT_FALSE(t.isUnloaded());
        // An empty postal code is refused too while some locality has a blank one.
        tdb.dialogs().clear();
        Find<QLineEdit>(t, "edtGXA38")->setText("");
        Find<QPushButton>(t, "Btn_confirm")->click();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{TLOCALIDAD::kPostalTaken});
        ran = true;
        Find<QLineEdit>(t, "edtGXA38")->setText("4700");
        // 4700 is free, so the confirm saves the new locality 8 and the form closes.
        Find<QPushButton>(t, "Btn_confirm")->click();
    });
    std::string mode = "INS";
    int code = 8;
    TLOCALIDAD::GXObjDsp(mode, code);
    EXPECT_TRUE(ran);
    EXPECT_EQ(StoredPostal(8), "4700");
}

TEST_F(LocalityTransaction, CodeBoxIsTheCallersAndProvinceBoxShowsOnlyListedCodes) {
    struct Case {
        int code;
        int province;
        int shownIndex;  // -1: no entry
    };
    // Provinces 0 and 24 show no entry, 2 shows index 1 and 23 shows index 22: codes 1–23 sit at
    // index code − 1.
    const Case cases[] = {{1, 0, -1}, {2, 24, -1}, {3, 2, 1}, {4, 23, 22}};
    for (const Case& c : cases)
        test::AddLocality(tdb.db(), c.code, c.province, "L" + std::to_string(c.code), std::to_string(c.code));
    for (const Case& c : cases) {
        Soon<TLOCALIDAD>([&](TLOCALIDAD& t) {
            auto* code = Find<QLineEdit>(t, "edtGXA35");
            // The code box is disabled and shows the caller's code, which GXObjDsp leaves
            // unchanged.
            EXPECT_FALSE(code->isEnabled()) << c.code;
            EXPECT_EQ(code->text().toInt(), c.code);
            auto* province = Find<QComboBox>(t, "cmbGXA36");
            Enter(province, {});  // the key check reads the row
            EXPECT_EQ(province->currentIndex(), c.shownIndex) << c.code;
            // Choosing an entry stores its code.
            province->setCurrentIndex(4);
            Find<QPushButton>(t, "Btn_confirm")->click();
        });
        std::string mode = "UPD";
        int code = c.code;
        TLOCALIDAD::GXObjDsp(mode, code);
        EXPECT_EQ(code, c.code);
        db::Recordset rs(tdb.db(), "LOCALIDAD", "ILOCALIDAD");
        ASSERT_TRUE(rs.seek("=", {db::Value{static_cast<std::int64_t>(c.code)}}));
        EXPECT_EQ(rs.integer("LocProv"), 5) << c.code;
    }
    EXPECT_TRUE(tdb.dialogs().texts().empty());
}

TEST_F(LocalityTransaction, AnUnchangedPostalCodePassesAndAnotherOnesIsRefused) {
    AddThree();
    Soon<TLOCALIDAD>([&](TLOCALIDAD& t) {
        // Keeping its own 4600 passes: BETA's code is not counted as taken by itself.
        Enter(Find<QLineEdit>(t, "edtGXA37"), "BETA NUEVA");
        Enter(Find<QLineEdit>(t, "edtGXA38"), "4600");
        Find<QPushButton>(t, "Btn_confirm")->click();
    });
    std::string mode = "UPD";
    int code = 2;
    TLOCALIDAD::GXObjDsp(mode, code);
    EXPECT_TRUE(tdb.dialogs().texts().empty());

    Soon<TLOCALIDAD>([&](TLOCALIDAD& t) {
        // 5000 belongs to GAMMA, so it is refused and the cancel leaves 4600 stored.
        Enter(Find<QLineEdit>(t, "edtGXA38"), "5000");
        Find<QPushButton>(t, "Btn_confirm")->click();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{TLOCALIDAD::kPostalTaken});
        Find<QPushButton>(t, "Btn_cancel")->click();
    });
    TLOCALIDAD::GXObjDsp(mode, code);
    EXPECT_EQ(StoredPostal(2), "4600");
}

TEST_F(LocalityTransaction, DeleteRefusalsNameTaxpayersFirstThenAgents) {
    AddThree();
    // Locality 2 is used by a taxpayer and by agent S-1, locality 7 only by agent S-2, locality 1
    // by nothing.
    test::AddTaxpayer(tdb.db(), 1, "T", "S-1", 2);
    test::AddAgentRow(tdb.db(), "S-1", "A", 2);
    test::AddAgentRow(tdb.db(), "S-2", "B", 7);
    struct Case {
        int code;
        std::vector<std::string> messages;
        bool deleted;
    };
    const Case cases[] = {
        {2, {TLOCALIDAD::kUsedByPadron}, false},
        {7, {TLOCALIDAD::kUsedByMaestro}, false},
        {1, {"¿Realmente desea eliminar estos datos? "}, true},
    };
    for (const Case& c : cases) {
        tdb.dialogs().clear();
        // Answers the deletion question yes; only locality 1 gets that far.
        tdb.dialogs().nextAnswer(true);
        std::string mode = "DLT";
        int code = c.code;
        TLOCALIDAD::GXObjDsp(mode, code);
        EXPECT_EQ(tdb.dialogs().texts(), c.messages) << c.code;
        EXPECT_EQ(StoredPostal(c.code) == "<none>", c.deleted) << c.code;
    }
}

TEST_F(LocalityForms, TabGoesFromTheListToTheButtonsPastTheCount) {
    Prompt p;
    Soon<WLOCALIDAD>([](WLOCALIDAD& f) {
        // From the name filter, tab reaches the grid ctrS14gs, then Seleci, then Btn_nuevo.
        EXPECT_EQ(test::TabChain(Find<QLineEdit>(f, "edtGXVLocdes2"), 3),
                  (std::vector<std::string>{"ctrS14gs", "Seleci", "Btn_nuevo"}));
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    p.open();
}

}  // namespace
}  // namespace tarvi::registries
