// The agent editor WDATOS driven through its entry: box exits, the 20 save checks, the writes.
#include "RegistryRows.h"
#include "support/ShellFixture.h"
#include "support/OneRefusal.h"

#include "registries/AgentWriter.h"
#include "registries/ui/WDATOS.h"
#include "registries/ui/WLOCALIDAD.h"
#include "shell/IdNumberBox.h"
#include "shell/Grid.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <QComboBox>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>

namespace tarvi::registries {
namespace {


class AgentEditor : public test::ShellTest {
protected:
    AgentEditor() { test::AddLocality(tdb.db(), 5, 1, "CIUDAD", "4600"); }

    static QLineEdit* Box(WDATOS& f, const char* name) { return Find<QLineEdit>(f, name); }
    static void Set(WDATOS& f, const char* name, const char* text) { Box(f, name)->setText(QString::fromUtf8(text)); }

    // Every box of a titular agent filled with accepted values; the postal code found by
    // leaving its box.
    void FillValidAgent(WDATOS& f, const char* number) {
        Set(f, "edtGXVMaeagente", number);
        Set(f, "edtGXVMaenombre", "PEREZ JUAN");
        Set(f, "edtGXVMaecuit", "20-12345678-6");
        Set(f, "edtGXVMaetit_ads", "T");
        MoveFocus(Box(f, "edtGXVMaetit_ads"), Box(f, "edtGXVMaenroreg"));
        Set(f, "edtGXVMaenroreg", "12");
        Set(f, "edtGXVMaelet", "AB");
        Set(f, "edtGXVMaerec", "3");
        Set(f, "edtGXVMaereg", "123456");
        Set(f, "edtGXVMaefecini", "02/05/2013");
        Set(f, "edtGXVMaecalle", "SAN MARTIN");
        Set(f, "edtGXVMaetel", "4221100");
        Set(f, "edtGXVMaeescnro", "88");
        Set(f, "edtGXVMaeescano", "2013");
        Set(f, "edtGXVMaeescbnro", "9");
        Set(f, "edtGXVMaeescbano", "2014");
        Set(f, "edtGXVLocpos", "4600");
        MoveFocus(Box(f, "edtGXVLocpos"), Box(f, "edtGXVMaetel"));
        tdb.dialogs().clear();
    }

    std::string StoredText(const std::string& agent, const char* field) {
        db::Recordset rs(tdb.db(), "MAESTRO", "IMAESTRO");
        return rs.seek("=", {db::Value{agent}}) ? rs.text(field) : "<none>";
    }
    std::int64_t StoredInt(const std::string& agent, const char* field) {
        db::Recordset rs(tdb.db(), "MAESTRO", "IMAESTRO");
        return rs.seek("=", {db::Value{agent}}) ? rs.integer(field) : -1;
    }
    void Open(std::string agent, int mode) { WDATOS::GXObjDsp(agent, mode); }

    // Fills a valid agent S-100 and saves it, `before` run just before the press and `after`
    // just after; the save is refused, so the form stays open with the values typed.
    void SaveRefused(const std::function<void()>& before, const std::function<void()>& after) {
        bool ran = false;
        Soon<WDATOS>([&](WDATOS& f) {
            FillValidAgent(f, "S-100");
            before();
            Find<QPushButton>(f, "Grabo")->click();
            after();
            EXPECT_FALSE(f.isUnloaded());
            EXPECT_EQ(Box(f, "edtGXVMaenombre")->text(), "PEREZ JUAN");
            ran = true;
            Find<QPushButton>(f, "Btn_cancel")->click();
        });
        Open("", 1);
        EXPECT_TRUE(ran);
    }
};

TEST_F(AgentEditor, SaveOfAnUntouchedFormSpeaksEveryFailedCheckInOrderAndStaysOpen) {
    bool ran = false;
    Soon<WDATOS>([&](WDATOS& f) {
        Find<QPushButton>(f, "Grabo")->click();
        EXPECT_EQ(tdb.dialogs().texts(),
                  (std::vector<std::string>{
                      "Nro Agente Erróneo!", "CUIT Incorrecto", "Ingrese Titular ó Adscripto", "Ingrese Nombre",
                      "Ingrese Nro Registro", "Ingrese Letra", "Nro de Registro Incorrecto",
                      "Nro de Registro Incorrecto", "Ingrese Fecha de Inicio", "Ingrese Calle", "Ingrese Localidad",
                      "Ingrese Localidad", "Ingrese Nro Teléfono", "Ingrese Nro Escritura A",
                      "Ingrese Año Escritura A. Debe ser mayor o igual a 2013", "Ingrese Nro Escritura B",
                      "Ingrese Año Escritura B. Debe ser mayor o igual a 2013"}));
        EXPECT_FALSE(f.isUnloaded());
        ran = true;
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    Open("", 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(db::Recordset(tdb.db(), "MAESTRO", "IMAESTRO").recordCount(), 0);
}

TEST_F(AgentEditor, AValidNewAgentIsStoredThenGrabadoAndTheFormCloses) {
    Soon<WDATOS>([&](WDATOS& f) {
        FillValidAgent(f, "S-100");
        EXPECT_EQ(f.agent().locCod, 5);
        Find<QPushButton>(f, "Grabo")->click();
    });
    Open("", 1);
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Grabado"});
    EXPECT_EQ(StoredText("S-100", "MaeNombre"), "PEREZ JUAN");
    EXPECT_EQ(StoredInt("S-100", "MaeDia"), 9);
    EXPECT_EQ(StoredInt("S-100", "LocCod"), 5);
    EXPECT_EQ(StoredText("S-100", "MaeTipo"), "A");
    EXPECT_TRUE(shell::FormBase::allLoaded().empty());
}

TEST_F(AgentEditor, ADuplicateAgentIsNotReportedAsSavedAndTheValuesStay) {
    AgentRecord existing;
    existing.maeAgente = "S-100";
    existing.maeNombre = "PRIMERO";
    ASSERT_EQ(PGRABAMAE(tdb.ctx(), 1, existing), RecordOutcome::Done);
    SaveRefused([] {}, [&] {
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Ya existe el Agente S-100: no se grabó."});
    });
    EXPECT_EQ(StoredText("S-100", "MaeNombre"), "PRIMERO");
}

// Another workstation holds the file past the wait: the save says the one refusal every task says,
// stores nothing and keeps the form with its values.
TEST_F(AgentEditor, AFileHeldPastTheWaitIsTheOneRefusal) {
    std::unique_ptr<db::Database> other;
    SaveRefused(
        [&] {
            other = tdb.openSecond();
            EXPECT_TRUE(other->exec("BEGIN IMMEDIATE"));
            tdb.db().setBusyTimeout(50);
        },
        [&] {
            other->exec("ROLLBACK");
            test::ExpectTheOneRefusal(tdb.dialogs());
        });
    EXPECT_EQ(StoredText("S-100", "MaeNombre"), "<none>");
}

TEST_F(AgentEditor, ModifyLoadsTheAgentLocksItsNumberingAndKeepsTheDayGroup) {
    // An adscripto, whose counterpart is its titular.
    AgentRecord a = test::SampleAgent("S-200", 20123456786);
    a.maeNombre = "GOMEZ ANA";
    a.maeTitAds = "A";
    a.maeTipo = "";
    a.locCod = 5;
    ASSERT_EQ(PGRABAMAE(tdb.ctx(), 1, a), RecordOutcome::Done);  // day group 9
    Soon<WDATOS>([&](WDATOS& f) {
        EXPECT_EQ(f.counterpartTitle(), WDATOS::kTitleTitular);
        EXPECT_EQ(Box(f, "edtGXVMaetipo")->text(), "T");
        EXPECT_EQ(Box(f, "edtGXVLocpos")->text(), "4600");
        for (const char* locked : {"edtGXVMaeagente", "edtGXVMaeescnro", "edtGXVMaeescano", "edtGXVMaebolpago",
                                   "edtGXVMaeconsnro", "edtGXVMaeconsano"})
            EXPECT_TRUE(Box(f, locked)->isReadOnly()) << locked;
        // Locked, yet Tab still passes through the number: leaving it shows the reminder.
        EXPECT_TRUE(Box(f, "edtGXVMaeagente")->focusPolicy() & Qt::TabFocus);
        for (const char* open : {"edtGXVMaeescbnro", "edtGXVMaeescbano", "edtGXVMaenombre"})
            EXPECT_FALSE(Box(f, open)->isReadOnly()) << open;
        Set(f, "edtGXVMaenombre", "GOMEZ ANA MARIA");
        Set(f, "edtGXVMaecuit", "20987654318");  // would be day group 10
        Find<QPushButton>(f, "Grabo")->click();
    });
    Open("S-200", 2);
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Grabado"});
    EXPECT_EQ(StoredText("S-200", "MaeNombre"), "GOMEZ ANA MARIA");
    EXPECT_EQ(StoredInt("S-200", "MaeDia"), 9);
}

// A stored CUIT shows as its whole number: dashed when it is an eleven-digit one, plain
// otherwise, never as a text its own box would refuse ("-12345678-9" for 123456789). One the box
// refuses as it stands (a sign) is said once when the person saves, with the focus in the box;
// the way out stays open.
TEST_F(AgentEditor, AStoredCuitShowsWholeAndOneTheBoxRefusesIsSaidAtTheSave) {
    const struct {
        const char* agent;
        std::int64_t cuit;
        const char* shown;
        bool saves;
    } cases[] = {
        {"S-301", 20123456786, "20-12345678-6", true},
        {"S-302", 123456789, "123456789", true},
        {"S-303", -20123456789, "-20123456789", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.agent);
        AgentRecord a = test::SampleAgent(c.agent, c.cuit);
        a.locCod = 5;
        ASSERT_EQ(PGRABAMAE(tdb.ctx(), 1, a), RecordOutcome::Done);
        bool ran = false;
        Soon<WDATOS>([&](WDATOS& f) {
            QLineEdit* cuit = Box(f, "edtGXVMaecuit");
            EXPECT_EQ(cuit->text(), QString::fromLatin1(c.shown));
            tdb.dialogs().clear();
            Find<QPushButton>(f, "Grabo")->click();
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            if (c.saves) {
                EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Grabado"});
            } else {
                // Said once, after the agent number's reminder of the focus passing through it.
                const auto texts = tdb.dialogs().texts();
                EXPECT_EQ(std::count(texts.begin(), texts.end(), shell::IdNumberBox::kRefusal), 1);
                ASSERT_FALSE(texts.empty());
                EXPECT_EQ(texts.back(), shell::IdNumberBox::kRefusal);
                EXPECT_EQ(QApplication::focusWidget(), cuit);
                EXPECT_EQ(cuit->text(), QString::fromLatin1(c.shown));
                EXPECT_FALSE(f.isUnloaded());
                tdb.dialogs().clear();
                Find<QPushButton>(f, "Btn_cancel")->click();
                for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
                EXPECT_TRUE(tdb.dialogs().texts().empty());
                EXPECT_TRUE(f.isUnloaded()) << "the way out is never blocked";
            }
            ran = true;
        });
        Open(c.agent, 2);
        EXPECT_TRUE(ran);
    }
}

TEST_F(AgentEditor, SaveChecksOnAFilledAgent) {
    const std::string yearA = "Ingrese Año Escritura A. Debe ser mayor o igual a 2013";
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> edits;
        std::vector<std::string> messages;  // empty: stored, "Grabado"
    };
    const Case cases[] = {
        {"deed A number 0 from 2013", {{"edtGXVMaeescnro", "0"}, {"edtGXVMaeescano", "2013"}}, {}},
        {"deed A number 0 in 2012",
         {{"edtGXVMaeescnro", "0"}, {"edtGXVMaeescano", "2012"}},
         {"Ingrese Nro Escritura A", yearA}},
        {"deed A number 7 in 2012", {{"edtGXVMaeescnro", "7"}, {"edtGXVMaeescano", "2012"}}, {yearA}},
        {"deed B number 0 from 2013", {{"edtGXVMaeescbnro", "0"}, {"edtGXVMaeescbano", "2013"}}, {}},
        {"inscription 5", {{"edtGXVMaerec", "5"}}, {}},
        {"inscription 6", {{"edtGXVMaerec", "6"}}, {"Nro de Registro Incorrecto"}},
        {"adscripto without titular",
         {{"edtGXVMaetit_ads", "A"}},
         {"Ingrese Nombre del Titular", "Ingrese CUIT del Titular", "Ingrese Nro Agente del Titular"}},
        {"adscripto with titular",
         {{"edtGXVMaetit_ads", "A"},
          {"edtGXVMaetnom", "Titular Uno"},
          {"edtGXVMaetcuit", "20987654318"},
          {"edtGXVMaetagente", "S-1"}},
         {}},
    };
    for (const Case& c : cases) {
        tdb.dialogs().clear();
        Soon<WDATOS>([&](WDATOS& f) {
            FillValidAgent(f, "S-300");
            for (const auto& [box, text] : c.edits)
                Set(f, box, text);
            Find<QPushButton>(f, "Grabo")->click();
            if (!f.isUnloaded() && !f.closeAsked())
                Find<QPushButton>(f, "Btn_cancel")->click();
        });
        Open("", 1);
        std::vector<std::string> expected = c.messages;
        if (expected.empty())
            expected = {"Grabado"};
        EXPECT_EQ(tdb.dialogs().texts(), expected) << c.what;
        EXPECT_EQ(StoredText("S-300", "MaeNombre") == "PEREZ JUAN", c.messages.empty()) << c.what;
        tdb.exec("DELETE FROM MAESTRO");
    }
}

TEST_F(AgentEditor, APostalCodeNotFoundOpensTheLocalitiesPromptAndTakesItsRow) {
    test::AddLocality(tdb.db(), 9, 3, "ALDEA", "7000");  // listed first, by name
    bool ran = false;
    Soon<WDATOS>([&](WDATOS& f) {
        Set(f, "edtGXVMaeagente", "S-100");
        Set(f, "edtGXVLocpos", "9999");
        Box(f, "edtGXVLocpos")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        tdb.dialogs().clear();  // the agent number box just left
        Soon<WLOCALIDAD>([](WLOCALIDAD& prompt) { Find<QPushButton>(prompt, "Btn_cancel")->click(); });
        Box(f, "edtGXVMaetel")->setFocus(Qt::TabFocusReason);  // leaving the box opens the prompt
        QApplication::processEvents();
        EXPECT_EQ(f.agent().locCod, 9);
        EXPECT_EQ(Box(f, "edtGXVLocpos")->text(), "7000");
        EXPECT_EQ(Box(f, "edtGXVLocprov")->text(), "3");
        EXPECT_EQ(Find<QComboBox>(f, "dynGXVLoccod")->currentText(), "ALDEA");

        // The search button opens it at any time; the row chosen there comes back.
        Soon<WLOCALIDAD>([](WLOCALIDAD& prompt) {
            prompt.grid()->setActiveRow(1);  // CIUDAD
            Find<QPushButton>(prompt, "Seleci")->click();
        });
        Find<QPushButton>(f, "gxBtn41")->click();
        EXPECT_EQ(f.agent().locCod, 5);
        EXPECT_EQ(Box(f, "edtGXVLocpos")->text(), "4600");

        // A locality created in the prompt is in the list when it comes back.
        Soon<WLOCALIDAD>([this](WLOCALIDAD& prompt) {
            test::AddLocality(tdb.db(), 12, 1, "NUEVA", "8100");
            prompt.askRefresh();
            prompt.refresh();
            const auto& model = prompt.grid()->model();
            for (int row = 0; row < model.rowCount(); ++row)
                for (int col = 0; col < model.columnCount(); ++col)
                    if (model.displayText(row, col).startsWith(QStringLiteral("NUEVA")))
                        prompt.grid()->setActiveRow(row);
            ASSERT_EQ(prompt.grid()->model().rowCount(), 3);
            Find<QPushButton>(prompt, "Seleci")->click();
        });
        Find<QPushButton>(f, "gxBtn41")->click();
        EXPECT_EQ(f.agent().locCod, 12);
        EXPECT_EQ(Find<QComboBox>(f, "dynGXVLoccod")->currentText(), "NUEVA");

        // A postal code that is found opens nothing.
        Set(f, "edtGXVLocpos", "7000");
        MoveFocus(Box(f, "edtGXVLocpos"), Box(f, "edtGXVMaetel"));
        EXPECT_EQ(f.agent().locCod, 9);
        ran = true;
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    Open("", 1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(tdb.dialogs().texts().empty());
}

// Leaving an unknown postal code with a press on "Grabar" opens the localities prompt: the click
// ends there (the hand let go while the prompt was up), and only a click of its own saves.
TEST_F(AgentEditor, APressThatOpensTheLocalitiesPromptSavesNothing) {
    bool ran = false;
    Soon<WDATOS>([&](WDATOS& f) {
        ran = true;
        FillValidAgent(f, "S-500");
        Set(f, "edtGXVLocpos", "9999");
        Box(f, "edtGXVLocpos")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        tdb.dialogs().clear();
        auto* grabar = Find<QPushButton>(f, "Grabo");
        const QPoint at = grabar->mapTo(&frame, grabar->rect().center());
        bool prompted = false;
        Soon<WLOCALIDAD>([&](WLOCALIDAD& prompt) {
            prompted = true;
            QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, at);
            prompt.grid()->setActiveRow(0);  // CIUDAD, 4600
            Find<QPushButton>(prompt, "Seleci")->click();
        });
        QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, at);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(prompted);
        EXPECT_EQ(f.agent().locCod, 5);
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        EXPECT_EQ(StoredText("S-500", "MaeNombre"), "<none>");
        ASSERT_FALSE(f.isUnloaded());
        holdClick(grabar);
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Grabado"});
        if (!f.isUnloaded())
            f.closeForFrame();
    });
    Open("", 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(TrimRight(StoredText("S-500", "MaeNombre")), "PEREZ JUAN");
}

// A box typed into keeps the focus while the window is maximized and put back: its rule does not
// run then. It runs before any save: a number the rule refuses is never stored, and a postal code
// it does not find opens the localities prompt and saves nothing (the stored locality is never
// left behind the code shown).
TEST_F(AgentEditor, AWindowPutBackKeepsTheBoxAndTheSaveRunsItsRuleFirst) {
    AgentRecord stored = test::SampleAgent("S-300", 20123456786);
    stored.locCod = 5;
    ASSERT_EQ(PGRABAMAE(tdb.ctx(), 1, stored), RecordOutcome::Done);
    const struct {
        const char* what;
        std::string agent;
        int mode;
        const char* box;
        const char* typed;
        std::vector<std::string> saidAtSave;
        bool prompts;
    } cases[] = {
        {"a new agent's number", "", 1, "edtGXVMaeagente", "X1",
         {WDATOS::kReminder, "Nro Agente Erróneo!", "Nro Agente Erróneo!"}, false},
        {"a postal code no locality has", "S-300", 2, "edtGXVLocpos", "9999", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        bool prompted = false;
        Soon<WDATOS>([&](WDATOS& f) {
            ran = true;
            if (c.mode == 1)
                FillValidAgent(f, "S-100");
            QLineEdit* box = Box(f, c.box);
            test::TypeOver(box, c.typed);
            tdb.dialogs().clear();
            holdClickAtTitleButton(f.subWindow(), QStyle::SC_TitleBarMaxButton);
            ASSERT_TRUE(f.subWindow()->isMaximized());
            holdClickAtTitleButton(f.subWindow(), QStyle::SC_TitleBarNormalButton);
            ASSERT_FALSE(f.subWindow()->isMaximized());
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
            Soon([&prompted] {
                if (shell::FormBase* prompt = shell::FormBase::loaded(QString::fromLatin1(WLOCALIDAD::kName))) {
                    prompted = true;
                    prompt->closeForFrame();
                }
            });
            // However the save is reached with the focus still in the box.
            Find<QPushButton>(f, "Grabo")->click();
            EXPECT_EQ(tdb.dialogs().texts(), c.saidAtSave);
            EXPECT_FALSE(f.isUnloaded());
            f.closeForFrame();
        });
        Open(c.agent, c.mode);
        EXPECT_TRUE(ran);
        EXPECT_EQ(prompted, c.prompts);
    }
    EXPECT_EQ(StoredText("X1", "MaeNombre"), "<none>");
    EXPECT_EQ(StoredText("S-100", "MaeNombre"), "<none>");
    EXPECT_EQ(StoredInt("S-300", "LocCod"), 5);
}

// "Cancelar" pressed from a box whose leaving speaks or opens a form closes the agent form: no
// reminder, no localities prompt.
// "Cancelar", the window's close box and Esc leave the form from any box without its rules: no
// reminder, no localities prompt.
TEST_F(AgentEditor, EveryWayOutLeavesWithoutTheBoxesRules) {
    for (const char* way : {"Cancelar", "close box", "Esc"})
        for (const auto& [box, text] : {std::pair<const char*, const char*>{"edtGXVLocpos", "9999"},
                                        {"edtGXVMaeagente", "X-1"},
                                        {"edtGXVMaeagente", ""}}) {
            SCOPED_TRACE(std::string(way) + ", " + box + " '" + text + "'");
            tdb.dialogs().clear();
            bool ran = false;
            bool prompted = false;
            Soon<WDATOS>([&, box = box, text = text, way = way](WDATOS& f) {
                ran = true;
                Set(f, box, text);
                Box(f, box)->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                tdb.dialogs().clear();
                prompted = leaveWithout(WLOCALIDAD::kName, way, f, Find<QPushButton>(f, "Btn_cancel"));
            });
            Open("", 1);
            EXPECT_TRUE(ran);
            EXPECT_FALSE(prompted);
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
        }
}

TEST_F(AgentEditor, AnImpossibleStartDateIsRefusedAndKeptForMending) {
    for (const char* typed : {"32/01/2020", "31/02/2020"}) {
        bool ran = false;
        Soon<WDATOS>([&](WDATOS& f) {
            Set(f, "edtGXVMaeagente", "S-100");  // the number the editor asks for first
            tdb.dialogs().clear();
            Set(f, "edtGXVMaefecini", typed);
            MoveFocus(Box(f, "edtGXVMaefecini"), Box(f, "edtGXVMaecalle"));
            QApplication::processEvents();
            EXPECT_EQ(Box(f, "edtGXVMaefecini")->text(), QString::fromLatin1(typed));
            const auto texts = tdb.dialogs().texts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Fecha inválida"), texts.end()) << typed;
            ran = true;
            Find<QPushButton>(f, "Btn_cancel")->click();
        });
        Open("", 1);
        EXPECT_TRUE(ran);
    }
}

TEST_F(AgentEditor, ModifyOfAnAgentWithoutItsLocalityDoesNotTakeAnother) {
    // A blank postal code would match every locality: the agent keeps what it has.
    test::AddAgentRow(tdb.db(), "S-400", "SIN LOCALIDAD", 0);
    test::AddAgentRow(tdb.db(), "S-401", "LOCALIDAD BORRADA", 3);
    for (const auto& [agent, code] : {std::pair<const char*, int>{"S-400", 0}, {"S-401", 3}}) {
        Soon<WDATOS>([&, code = code](WDATOS& f) {
            EXPECT_EQ(f.agent().locCod, code);
            EXPECT_EQ(Box(f, "edtGXVLocpos")->text(), "");
            EXPECT_EQ(Find<QComboBox>(f, "dynGXVLoccod")->currentIndex(), -1);
            Find<QPushButton>(f, "Btn_cancel")->click();
        });
        Open(agent, 2);
    }
}

// By keys only: a box refused on leaving takes the focus back before its message, so what is
// typed after the message lands in it; a click elsewhere goes where it was made.
TEST_F(AgentEditor, ByKeysTheBoxInErrorTakesTheFocusBackForTheNextKeys) {
    bool ran = false;
    Soon<WDATOS>([&](WDATOS& f) {
        ASSERT_EQ(QApplication::focusWidget(), Box(f, "edtGXVMaeagente"));
        typeKeys("X-1");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{WDATOS::kReminder, "Nro Agente Erróneo!"}));
        EXPECT_EQ(QApplication::focusWidget(), Box(f, "edtGXVMaeagente"));
        typeKeys("S-1");
        pressKey(Qt::Key_Return);
        typeKeys("PEREZ");
        EXPECT_EQ(Box(f, "edtGXVMaeagente")->text(), "S-1");
        EXPECT_EQ(Box(f, "edtGXVMaenombre")->text(), "PEREZ");

        tdb.dialogs().clear();
        Box(f, "edtGXVMaetit_ads")->setFocus(Qt::TabFocusReason);
        typeKeys("Z");
        Box(f, "edtGXVMaecalle")->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Ingreso Erróneo!"});
        EXPECT_EQ(QApplication::focusWidget(), Box(f, "edtGXVMaecalle")) << "the click's box";
        typeKeys("SAN MARTIN");

        // From the last box Enter goes back to the first, never to "Cancelar".
        Box(f, "edtGXVMaeconsano")->setFocus(Qt::TabFocusReason);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), Box(f, "edtGXVMaeagente"));
        EXPECT_FALSE(f.isUnloaded());
        ran = true;
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    Open("", 1);
    EXPECT_TRUE(ran);
}

// A new agent typed through with Enter only: every box that takes input in turn, never the
// province, the locality list, the counterpart's heading or its role, which the form fills;
// from the last box back to the agent number. Then one click on "Grabar" saves, whether the
// mouse button comes up while the agent number's reminder is on screen (the box takes that
// release: the button sees its press only afterwards) or after it.
TEST_F(AgentEditor, EnterGoesThroughTheInputBoxesAndOneClickOnGrabarSaves) {
    const std::pair<const char*, const char*> typed[] = {
        {"edtGXVMaeagente", "S-77"},    {"edtGXVMaenombre", "PEREZ JUAN"}, {"edtGXVMaecuit", "20123456786"},
        {"edtGXVMaetit_ads", "T"},      {"edtGXVMaenroreg", "12"},         {"edtGXVMaelet", "AB"},
        {"edtGXVMaerec", "3"},          {"edtGXVMaereg", "123456"},        {"edtGXVMaefecini", "02/05/2013"},
        {"edtGXVMaecalle", "SAN MARTIN"}, {"edtGXVMaepuerta", "10"},       {"edtGXVMaepiso", "1"},
        {"edtGXVMaedpto", "A"},         {"edtGXVMaeofic", "2"},            {"edtGXVLocpos", "4600"},
        {"edtGXVMaetel", "4221100"},    {"edtGXVMaemail", "juan@example.com"}, {"edtGXVMaetnom", "GOMEZ ANA"},
        {"edtGXVMaetcuit", ""},         {"edtGXVMaetagente", "S-78"},      {"edtGXVMaeescnro", "88"},
        {"edtGXVMaeescano", "2013"},    {"edtGXVMaebolpago", "5"},         {"edtGXVMaeescbnro", "9"},
        {"edtGXVMaeescbano", "2014"},   {"edtGXVMaeconsnro", "4"},         {"edtGXVMaeconsano", "2013"},
    };
    // The person lets the mouse button go while the reminder is on screen (when `releaseAt` is set).
    std::optional<QPoint> releaseAt;
    tdb.dialogs().onShow([&](const ScriptedDialogs::Shown& shown) {
        if (releaseAt && shown.text == WDATOS::kReminder)
            QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, *std::exchange(releaseAt, std::nullopt));
    });
    for (const bool releasedWhileShown : {true, false}) {
        SCOPED_TRACE(releasedWhileShown ? "released while the reminder is on screen" : "released after it");
        tdb.exec("DELETE FROM MAESTRO");
        tdb.dialogs().clear();
        bool ran = false;
        Soon<WDATOS>([&](WDATOS& f) {
            const auto close = [&] {
                ran = true;
                if (!f.isUnloaded())
                    f.closeForFrame();
            };
            for (const auto& [name, text] : typed) {
                if (QWidget* at = QApplication::focusWidget(); at != Box(f, name)) {
                    ADD_FAILURE() << "Enter did not reach " << name << " but "
                                  << (at ? at->objectName().toStdString() : "nothing");
                    return close();
                }
                typeKeys(text);
                pressKey(Qt::Key_Return);
            }
            EXPECT_EQ(QApplication::focusWidget(), Box(f, "edtGXVMaeagente")) << "back to the first box";
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{WDATOS::kReminder});
            EXPECT_EQ(f.agent().locCod, 5) << "the postal code found its locality";
            tdb.dialogs().clear();

            // The click as the window system delivers it: the press takes the focus from the agent
            // number, whose leaving says the reminder.
            auto* grabar = Find<QPushButton>(f, "Grabo");
            const QPoint at = grabar->mapTo(&frame, grabar->rect().center());
            if (releasedWhileShown)
                releaseAt = at;
            QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, at);
            EXPECT_FALSE(releaseAt) << "the reminder was on screen";
            if (!releasedWhileShown)
                QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, at);
            QApplication::processEvents();
            EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{WDATOS::kReminder, "Grabado"}));
            EXPECT_TRUE(f.isUnloaded());
            close();
        });
        Open("", 1);
        EXPECT_TRUE(ran);
        EXPECT_EQ(TrimRight(StoredText("S-77", "MaeNombre")), "PEREZ JUAN");
        EXPECT_EQ(TrimRight(StoredText("S-77", "MaeMail")), "juan@example.com");
        EXPECT_EQ(StoredInt("S-77", "MaeConsAno"), 2013);
    }
}

// A CUIT with a sign or a stray separator is no CUIT: its box (the agent's and the other
// notary's) refuses it when left and at the save, keeps it for mending while the form shows its
// values again after another box's rule, and nothing reaches the file; the CUIT written with its
// dashes is stored.
TEST_F(AgentEditor, ACuitWithASignOrAStraySeparatorIsRefusedNeverStored) {
    bool ran = false;
    Soon<WDATOS>([&](WDATOS& f) {
        FillValidAgent(f, "S-1");
        for (const char* name : {"edtGXVMaecuit", "edtGXVMaetcuit"})
            for (const char* typed : {"-20123456789", "20-12345678-6."}) {
                SCOPED_TRACE(std::string(name) + ": " + typed);
                QLineEdit* box = Box(f, name);
                test::TypeOver(box, typed);
                tdb.dialogs().clear();
                pressKey(Qt::Key_Tab);
                EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{shell::IdNumberBox::kRefusal});
                EXPECT_EQ(QApplication::focusWidget(), box);

                // A click on another box runs that box's rule, which shows every value again.
                tdb.dialogs().clear();
                holdClick(Box(f, "edtGXVMaenombre"));
                EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{shell::IdNumberBox::kRefusal});
                EXPECT_EQ(QApplication::focusWidget(), box);
                EXPECT_EQ(box->text(), QString::fromLatin1(typed)) << "kept for mending";

                tdb.dialogs().clear();
                holdClick(Find<QPushButton>(f, "Grabo"));
                EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{shell::IdNumberBox::kRefusal});
                EXPECT_EQ(QApplication::focusWidget(), box);
                EXPECT_EQ(StoredText("S-1", "MaeAgente"), "<none>");

                test::TypeOver(box, "20-12345678-6");
                pressKey(Qt::Key_Tab);
            }
        tdb.dialogs().clear();
        holdClick(Find<QPushButton>(f, "Grabo"));
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Grabado"});
        ran = true;
    });
    Open("", 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(StoredInt("S-1", "MaeCuit"), 20123456786);
    EXPECT_EQ(StoredInt("S-1", "MaeTCuit"), 20123456786);
}

TEST_F(AgentEditor, LeavingBoxesRunsTheirChecks) {
    bool ran = false;
    Soon<WDATOS>([&](WDATOS& f) {
        // Agent number: always the reminder; a wrong beginning clears it.
        Set(f, "edtGXVMaeagente", "X-1");
        MoveFocus(Box(f, "edtGXVMaeagente"), Box(f, "edtGXVMaenombre"));
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{WDATOS::kReminder, "Nro Agente Erróneo!"}));
        EXPECT_EQ(Box(f, "edtGXVMaeagente")->text(), "");
        tdb.dialogs().clear();
        Set(f, "edtGXVMaeagente", "S6-1");
        MoveFocus(Box(f, "edtGXVMaeagente"), Box(f, "edtGXVMaenombre"));
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{WDATOS::kReminder});

        // CUIT: a refused number goes back to 0.
        tdb.dialogs().clear();
        Set(f, "edtGXVMaecuit", "20-12345678-1");
        MoveFocus(Box(f, "edtGXVMaecuit"), Box(f, "edtGXVMaenombre"));
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Digito Verificador Erroneo - Verifique.....!!!!"});
        EXPECT_TRUE(f.agent().maeCuit.isZero());

        // Role: anything but T or A is cleared; A titles the counterpart block "Titular".
        tdb.dialogs().clear();
        Set(f, "edtGXVMaetit_ads", "Z");
        MoveFocus(Box(f, "edtGXVMaetit_ads"), Box(f, "edtGXVMaenombre"));
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Ingreso Erróneo!"});
        EXPECT_EQ(Box(f, "edtGXVMaetit_ads")->text(), "");
        Set(f, "edtGXVMaetit_ads", "A");
        MoveFocus(Box(f, "edtGXVMaetit_ads"), Box(f, "edtGXVMaenombre"));
        EXPECT_EQ(Box(f, "edtGXVTitulo")->text().toStdString(), WDATOS::kTitleTitular);
        EXPECT_EQ(Box(f, "edtGXVMaetipo")->text(), "T");

        // Protocol years up to 2012 are pointed out on leaving; the value stays.
        for (const auto& [box, message] :
             {std::pair<const char*, const char*>{"edtGXVMaeescano",
                                                  "Ingrese Año Escritura A. Debe ser mayor o igual a 2013"},
              {"edtGXVMaeescbano", "Ingrese Año Escritura B. Debe ser mayor o igual a 2013"}}) {
            tdb.dialogs().clear();
            Set(f, box, "2012");
            MoveFocus(Box(f, box), Box(f, "edtGXVMaenombre"));
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{message}) << box;
            EXPECT_EQ(Box(f, box)->text(), "2012") << box;
            tdb.dialogs().clear();
            Set(f, box, "2013");
            MoveFocus(Box(f, box), Box(f, "edtGXVMaenombre"));
            EXPECT_TRUE(tdb.dialogs().texts().empty()) << box;
        }

        // Street left empty.
        tdb.dialogs().clear();
        MoveFocus(Box(f, "edtGXVMaecalle"), Box(f, "edtGXVMaenombre"));
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Ingrese Domicilio!"});
        ran = true;
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    Open("", 1);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tarvi::registries
