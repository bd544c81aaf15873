// The statements panel WDECLARACIONMENSUAL: its list, footer, year filter, agent modes and
// commands, with the called entries replaced by recording doubles.
#include "EntryDouble.h"
#include "SecondHalfRows.h"

#include "support/OneRefusal.h"
#include "shell/Entries.h"
#include "statements/ui/StatementsEntries.h"
#include "statements/ui/WDECLARACIONMENSUAL.h"
#include "support/DamagedPage.h"
#include "support/UnreadableTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <utility>
#include <QTest>

#include <optional>
#include <set>

namespace tarvi::statements {
namespace {

using test::Cents;
using test::Statement;
using W = WDECLARACIONMENSUAL;

class StatementsPanel : public test::SecondHalfFormTest {
protected:
    StatementsPanel() {
        test::AddAgent(tdb, "A-1", "ALFA");
        test::AddAgent(tdb, "B-2", "BETA");
        // Stored out of order; listed by year, month and sequence.
        Add(Statement("A-1", 2024, 1, 1, 2, Cents(-2000)));
        Add(Statement("A-1", 2023, 12, 0, 0, Cents(10000)));
        Add(Statement("A-1", 2024, 1, 0, 1, Cents(5000)));
        Add(Statement("A-1", 2024, 2, 0, 0, Cents(3000)));
        tdb.exec("UPDATE DECLARA SET DecPresentada = NULL WHERE DecMes = 2");
        Add(Statement("B-2", 2024, 1, 0, 0, Cents(700)));
    }
    void Add(const db::DeclaraRecord& d) { test::AddRecord(tdb.db(), db::DeclaraMap(), d); }

    // Opens the panel in `mode` for `agent`, runs `body` on it and closes it.
    void WithPanel(int mode, const std::string& agent, const std::function<void(W&)>& body) {
        Soon<W>([body](W& f) {
            body(f);
            f.askClose();
            f.requestClose();
        });
        int m = mode;
        std::string a = agent;
        W::GXObjDsp(m, a);
        EXPECT_EQ(m, mode);
        EXPECT_EQ(a, agent);
    }
    static std::vector<std::string> Periods(W& f) {
        std::vector<std::string> out;
        for (int r = 0; r < f.grid()->model().rowCount(); ++r)
            out.push_back(f.grid()->model().text(r, "Periodo"));
        return out;
    }
    static Qt::CheckState Check(W& f, int row) {
        return f.grid()->model().data(f.grid()->model().index(row, W::kP), Qt::CheckStateRole).value<Qt::CheckState>();
    }
    static void ClickP(W& f, int row) {
        auto* g = f.grid();
        const QModelIndex idx = g->model().index(row, W::kP);
        g->scrollTo(idx);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(idx).center());
    }
    int Presented(int year, int month, int sequence) {
        db::Recordset rs(tdb.db(), "DECLARA", "IDECLARA");
        EXPECT_TRUE(rs.seek("=", {db::Value{std::string("A-1")}, db::Value{std::int64_t{year}},
                                  db::Value{std::int64_t{month}}, db::Value{std::int64_t{sequence}}}));
        return static_cast<int>(rs.integer("DecPresentada"));
    }
};

TEST_F(StatementsPanel, ListsTheAgentsStatementsInKeyOrderWithFooter) {
    WithPanel(0, "A-1", [](W& f) {
        EXPECT_EQ(Periods(f), (std::vector<std::string>{"2023/12-0", "2024/01-0", "2024/01-1", "2024/02-0"}));
        // Presented exactly 1 is ticked; 2 and NULL are not.
        EXPECT_EQ(Check(f, 0), Qt::Unchecked);
        EXPECT_EQ(Check(f, 1), Qt::Checked);
        EXPECT_EQ(Check(f, 2), Qt::Unchecked);
        EXPECT_EQ(Check(f, 3), Qt::Unchecked);
        EXPECT_EQ(Shown(f.grid())[2],
                  (std::vector<std::string>{"", "2024/01-1", "0.00", "0.00", "-20.00", "0", "0", "0", "0", "0", "0", "0",
                                            "0"}));
        // Monto a Pagar: 100.00 - 20.00 + 30.00, the presented 50.00 left out.
        EXPECT_EQ(f.totgenera(), 4);
        EXPECT_EQ(f.xpres(), 1);
        EXPECT_EQ(f.decmontodepositar(), Cents(11000));
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVDecmontodepositar")->text().trimmed(), "110.00");
        EXPECT_FALSE(Find<QComboBox>(f, "dynGXVMaeagente")->isEnabled());
        EXPECT_EQ(Find<QComboBox>(f, "dynGXVMaeagente")->currentText(), "ALFA");
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVMaeagente2")->text(), "A-1");
    });
}

TEST_F(StatementsPanel, YearFilterTakesEffectAtTheRefreshPointsOnly) {
    WithPanel(0, "A-1", [](W& f) {
        auto* year = Find<QLineEdit>(f, "edtGXVXano");
        Find<QCheckBox>(f, "chkGXVXfiltro")->setChecked(true);
        year->setFocus();  // keys go where the person types
        year->setText("2024");
        EXPECT_EQ(Periods(f).size(), 4u) << "nothing reloads while typing";
        test::PressKey(year, Qt::Key_F5);
        EXPECT_EQ(Periods(f), (std::vector<std::string>{"2024/01-0", "2024/01-1", "2024/02-0"}));
        EXPECT_EQ(f.totgenera(), 3);
        EXPECT_EQ(f.decmontodepositar(), Cents(1000));
        year->setText("0");
        test::PressKey(year, Qt::Key_Return);
        EXPECT_TRUE(Periods(f).empty()) << "no statement of year 0";
        Find<QCheckBox>(f, "chkGXVXfiltro")->setFocus(Qt::TabFocusReason);
        Find<QCheckBox>(f, "chkGXVXfiltro")->setChecked(false);
        f.grid()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(Periods(f).size(), 4u) << "the grid getting the focus is a refresh point";
    });
}

// A year the box refuses stays as typed at a refresh, the list as it was; "Cancelar" held down as a
// hand holds it closes the panel without a word.
// F5 with a year the box refuses says so, keeps the year as typed and the list as it was.
TEST_F(StatementsPanel, ARefusedYearStaysAsTypedAndTheHeldCancelClosesThePanel) {
    bool closed = false;
    WithPanel(0, "A-1", [&](W& f) {
        auto* year = Find<QLineEdit>(f, "edtGXVXano");
        year->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        year->selectAll();
        QTest::keyClicks(year, "8.5");
        tdb.dialogs().clear();
        test::PressKey(year, Qt::Key_F5);
        test::LetEventsEnd();
        ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
        EXPECT_EQ(tdb.dialogs().texts()[0].rfind("Número inválido", 0), 0u) << tdb.dialogs().texts()[0];
        EXPECT_EQ(QApplication::focusWidget(), year);
        EXPECT_EQ(year->text(), "8.5");
        EXPECT_EQ(Periods(f).size(), 4u);
        tdb.dialogs().clear();
        holdClick(Find<QWidget>(f, "Btn_cancel"));
        closed = f.isUnloaded();
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
    });
    EXPECT_TRUE(closed);
}

TEST_F(StatementsPanel, ModeOneChoosesTheAgentInThePanel) {
    WithPanel(1, "", [this](W& f) {
        auto* agents = Find<QComboBox>(f, "dynGXVMaeagente");
        EXPECT_TRUE(agents->isEnabled());
        EXPECT_EQ(agents->currentIndex(), -1);
        EXPECT_EQ(f.grid()->model().rowCount(), 0);
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_nuevo")->click();
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{"Debe Seleccionar Agente"}));
        agents->setCurrentIndex(agents->findText("BETA"));
        MoveFocus(agents, Find<QLineEdit>(f, "edtGXVXano"));
        EXPECT_EQ(Periods(f), (std::vector<std::string>{"2024/01-0"}));
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVMaeagente2")->text(), "B-2");
    });
}

// Agents that cannot be read are said, with the error, and never shown as a shorter list.
TEST_F(StatementsPanel, AnAgentListThatCannotBeReadIsSaidAndStaysEmpty) {
    tdb.dialogs().clear();
    std::optional<test::UnreadableTables> unreadable;
    unreadable.emplace(tdb.db(), std::set<std::string>{"MAESTRO"});
    WithPanel(1, "", [&](W& f) {
        unreadable.reset();
        EXPECT_EQ(Find<QComboBox>(f, "dynGXVMaeagente")->count(), 0);
        ASSERT_FALSE(tdb.dialogs().shown().empty());
        const auto& said = tdb.dialogs().shown()[0];
        EXPECT_EQ(said.icon, BoxIcon::None) << "a plain box";
        EXPECT_EQ(said.text.rfind("Error No. ", 0), 0u) << said.text;
        EXPECT_NE(said.text.find("No se pudo leer el archivo de datos"), std::string::npos) << said.text;
    });
}

// A damaged page of the statements' table: no statement and no figure in the footer (0 would pass
// for an agent without statements), and one box saying that the file is damaged and how to
// restore it; a command on the empty list reads nothing and says nothing more.
TEST_F(StatementsPanel, ADamagedPageOfTheStatementsShowsNoFigureAndSaysHowToRestoreOnce) {
    test::DamageTablePageUnder(tdb.db(), "DECLARA");
    tdb.dialogs().clear();
    WithPanel(0, "A-1", [&](W& f) {
        QApplication::processEvents();  // the program-wide notice, had the panel not told it
        EXPECT_EQ(f.grid()->model().rowCount(), 0);
        for (const char* box : {"edtGXVTotgenera", "edtGXVXpres", "edtGXVDecmontodepositar"})
            EXPECT_EQ(Find<QLineEdit>(f, box)->text(), "") << box;
        test::ExpectDamageToldOnce(tdb.dialogs().texts());
    });
}

// A presented flag that cannot be read (a damaged page met after the list was loaded) is no "not
// presented": the register does not open and no deletion is asked; the damage is said each time.
TEST_F(StatementsPanel, APresentedFlagThatCannotBeReadOpensNothingAndAsksNothing) {
    int registers = 0;
    test::EntryDouble reg(shell::entries::WOPERACIONES, [&](int&, StatementKey&) { return ++registers, true; });
    WithPanel(0, "A-1", [&](W& f) {
        f.grid()->setActiveRow(0);
        test::DamageTablePageUnder(tdb.db(), "DECLARA");
        for (const char* button : {"Btn_modificar", "Btn_borrar"}) {
            SCOPED_TRACE(button);
            tdb.dialogs().clear();
            Find<QPushButton>(f, button)->click();
            QApplication::processEvents();
            test::ExpectDamageToldOnce(tdb.dialogs().texts());
            for (const auto& box : tdb.dialogs().shown())
                EXPECT_NE(box.kind, "ask") << box.text;
        }
    });
    EXPECT_EQ(registers, 0);
}

// A deed of 1 500.00 is saved; another workstation holds the file when the register closes: its
// close waited once and said the refusal. The panel neither waits for the same totals again nor
// says it again, and shows no figures of that statement (not its stale 100.00 and 0 deeds) until
// a recomputation goes through.
TEST_F(StatementsPanel, ARegisterCloseThatCouldNotRecomputeIsNeitherWaitedOnNorSaidAgain) {
    db::PercabeRecord d = test::Deed({"A-1", 2023, 12, 0}, "A", 7);
    d.pCabFecGraba = Date(2023, 12, 1);
    d.pCabTotalSel = Cents(150000);
    test::AddRecord(tdb.db(), db::PercabeMap(), d);
    std::unique_ptr<db::Database> other;
    bool held = true;
    test::EntryDouble reg(shell::entries::WOPERACIONES, [&](int&, StatementKey&) {
        if (!held)
            return true;  // closed with the totals recomputed
        other = tdb.openSecond();
        EXPECT_TRUE(other->exec("BEGIN IMMEDIATE"));
        tdb.db().setBusyTimeout(50);
        db::SayDataFileBusy(tdb.dialogs());  // as the register's close says it
        return false;
    });
    WithPanel(0, "A-1", [&](W& f) {
        f.grid()->setActiveRow(0);
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_modificar")->click();
        test::ExpectTheOneRefusal(tdb.dialogs());
        other->exec("ROLLBACK");
        EXPECT_EQ(Shown(f.grid())[0], (std::vector<std::string>{"", "2023/12-0", "", "", "", "", "", "", "", "", "",
                                                                 "", ""}));
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVDecmontodepositar")->text().trimmed(), "")
            << "a sum with a figure not up to date";
        EXPECT_EQ(f.totgenera(), 4) << "the statements are counted all the same";

        held = false;
        tdb.dialogs().clear();
        f.grid()->setActiveRow(0);
        Find<QPushButton>(f, "Btn_modificar")->click();
        EXPECT_TRUE(tdb.dialogs().texts().empty());
        EXPECT_EQ(f.grid()->model().text(0, "DecTotalPercibido"), "1500.00");
        EXPECT_EQ(f.grid()->model().integer(0, "DecCantEsc"), 1);
        EXPECT_EQ(f.decmontodepositar(), Cents(150000 - 2000 + 3000));
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVDecmontodepositar")->text().trimmed(), "1510.00");
    });
}

TEST_F(StatementsPanel, PresentedStatementsAreRefusedAlsoWhenPresentedElsewhere) {
    int registers = 0;
    test::EntryDouble reg(shell::entries::WOPERACIONES, [&](int&, StatementKey&) { return ++registers, true; });
    WithPanel(0, "A-1", [&](W& f) {
        f.grid()->setActiveRow(1);  // presented
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_modificar")->click();
        Find<QPushButton>(f, "Btn_borrar")->click();
        EXPECT_EQ(tdb.dialogs().texts(),
                  (std::vector<std::string>{"Declaración Jurada Presentada. No puede Modificar!",
                                            "Declaración Jurada Presentada. No puede Borrar!"}));
        // The first line is presented by another workstation after the list was loaded.
        tdb.openSecond()->exec("UPDATE DECLARA SET DecPresentada = 1 WHERE DecAno = 2023");
        f.grid()->setActiveRow(0);
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_modificar")->click();
        EXPECT_EQ(tdb.dialogs().texts(),
                  (std::vector<std::string>{"Declaración Jurada Presentada. No puede Modificar!"}));
    });
    EXPECT_EQ(registers, 0);
}

// The first line's statement is deleted by another workstation after the list was loaded: each
// act on it says so once, opens nothing and writes nothing, and the list drops the line.
TEST_F(StatementsPanel, AStatementDeletedElsewhereIsSaidByEachAct) {
    int opened = 0;
    test::EntryDouble reg(shell::entries::WOPERACIONES, [&](int&, StatementKey&) { return ++opened, true; });
    test::EntryDouble gen(shell::entries::WGENERAR, [&](StatementKey&, Money&) { return ++opened, true; });
    const std::string gone = "La Declaración Jurada ya no existe: fue eliminada en otra estación de trabajo.";
    const struct {
        const char* act;
        std::function<void(W&)> run;
        std::string said;
    } cases[] = {
        {"Modifica", [](W& f) { Find<QPushButton>(f, "Btn_modificar")->click(); }, gone},
        {"Eliminar DDJJ", [](W& f) { Find<QPushButton>(f, "Btn_borrar")->click(); }, gone},
        {"Genera DDJJ", [](W& f) { Find<QPushButton>(f, "Btn_genera")->click(); },
         gone + "\nNo se genera la Declaración Jurada."},
        {"the presented mark", [](W& f) { ClickP(f, 0); }, gone + "\nNo se cambió la marca de presentada."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.act);
        WithPanel(0, "A-1", [&](W& f) {
            f.grid()->setActiveRow(0);
            tdb.openSecond()->exec("DELETE FROM DECLARA WHERE DecAno = 2023");
            tdb.dialogs().clear();
            c.run(f);
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{c.said});
            EXPECT_EQ(Periods(f).size(), 3u) << "the line is dropped";
        });
        EXPECT_EQ(db::Recordset(tdb.db(), "DECLARA", "IDECLARA").recordCount(), 4);
        Add(Statement("A-1", 2023, 12, 0, 0, Cents(10000)));
    }
    EXPECT_EQ(opened, 0);
}

TEST_F(StatementsPanel, ClickOnPTurnsTheFlagOverAndKeepsTheLine) {
    WithPanel(0, "A-1", [&](W& f) {
        tdb.dialogs().clear();
        ClickP(f, 2);  // DecPresentada 2
        EXPECT_EQ(Presented(2024, 1, 1), 1);
        EXPECT_EQ(Check(f, 2), Qt::Checked);
        EXPECT_EQ(f.grid()->activeRow(), 2);
        ClickP(f, 1);
        EXPECT_EQ(Presented(2024, 1, 0), 0);
        EXPECT_EQ(f.xpres(), 1);
        EXPECT_TRUE(tdb.dialogs().texts().empty()) << "no question";
        // The keyboard ticks the cell in the list only.
        f.grid()->setCurrentIndex(f.grid()->model().index(0, W::kP));
        test::PressKey(f.grid(), Qt::Key_Space);
        EXPECT_EQ(Check(f, 0), Qt::Checked);
        EXPECT_EQ(Presented(2023, 12, 0), 0);
    });
}

// A click on a "P" cell writes: while the year box holds a year it refuses, the click (press,
// events, release, as a hand makes it) stores nothing and reloads nothing; the box says so once
// and keeps the year as typed. Mended, the same click reloads the list and turns the flag over.
TEST_F(StatementsPanel, ARefusedYearStopsAClickOnPBeforeItStoresOrReloads) {
    WithPanel(0, "A-1", [&](W& f) {
        const auto pCell = [&f, this](int row) {
            auto* g = f.grid();
            const QModelIndex idx = g->model().index(row, W::kP);
            g->scrollTo(idx);
            return g->viewport()->mapTo(&frame, g->visualRect(idx).center());
        };
        auto* year = Find<QLineEdit>(f, "edtGXVXano");
        year->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        year->selectAll();
        QTest::keyClicks(year, "8.5");
        Add(Statement("A-1", 2024, 3, 0, 0, Cents(100)));  // what a reload would list
        tdb.dialogs().clear();
        holdClickAt(pCell(2));  // 2024/01-1, DecPresentada 2
        ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
        EXPECT_EQ(tdb.dialogs().texts()[0].rfind("Número inválido", 0), 0u) << tdb.dialogs().texts()[0];
        EXPECT_EQ(Presented(2024, 1, 1), 2) << "nothing stored";
        EXPECT_EQ(Periods(f).size(), 4u) << "nothing reloaded";
        EXPECT_EQ(QApplication::focusWidget(), year);
        EXPECT_EQ(year->text(), "8.5");
        year->selectAll();
        QTest::keyClicks(year, "2024");
        tdb.dialogs().clear();
        holdClickAt(pCell(2));
        EXPECT_TRUE(tdb.dialogs().texts().empty());
        EXPECT_EQ(Periods(f).size(), 5u);
        EXPECT_EQ(Presented(2024, 1, 1), 1);
        EXPECT_EQ(Check(f, 2), Qt::Checked);
    });
}

// The year box can hold a text it refuses without the focus: shown there by the program, or left
// as typed when another window took the focus and the person came back with a press elsewhere.
// A click on "P" then stores nothing: the box says so and takes the focus back. Entering the list
// refreshes nothing either: the filter taken meanwhile waits for a year the box can read.
TEST_F(StatementsPanel, AYearRefusedWithoutTheFocusStopsAClickOnPAndTheListsRefresh) {
    WithPanel(0, "A-1", [&](W& f) {
        auto* g = f.grid();
        auto* year = Find<QLineEdit>(f, "edtGXVXano");
        auto* filter = Find<QCheckBox>(f, "chkGXVXfiltro");
        const auto cell = [g, this](int row, int column) {
            const QModelIndex idx = g->model().index(row, column);
            g->scrollTo(idx);
            return g->viewport()->mapTo(&frame, g->visualRect(idx).center());
        };
        // The list entered with the filter ticked: nothing read, nothing reloaded.
        filter->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        year->setText(QStringLiteral("8.5"));
        filter->setChecked(true);
        tdb.dialogs().clear();
        holdClickAt(cell(0, W::kPeriodo));
        EXPECT_EQ(QApplication::focusWidget(), g);
        EXPECT_EQ(Periods(f).size(), 4u) << "the list as it was";
        EXPECT_TRUE(tdb.dialogs().texts().empty());
        // A click on "P" from the list.
        holdClickAt(cell(2, W::kP));  // 2024/01-1, DecPresentada 2
        ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
        EXPECT_EQ(tdb.dialogs().texts()[0].rfind("Número inválido", 0), 0u) << tdb.dialogs().texts()[0];
        EXPECT_EQ(Presented(2024, 1, 1), 2) << "nothing stored";
        EXPECT_EQ(QApplication::focusWidget(), year);
        EXPECT_EQ(year->text(), "8.5");
    });
}

TEST_F(StatementsPanel, EmptyListCommandsDoNothing) {
    int calls = 0;
    test::EntryDouble reg(shell::entries::WOPERACIONES, [&](int&, StatementKey&) { return ++calls, true; });
    test::EntryDouble detail(shell::entries::RDETALLE, [&](StatementKey&) { return ++calls, true; });
    test::EntryDouble gen(shell::entries::WGENERAR, [&](StatementKey&, Money&) { return ++calls, true; });
    test::AddAgent(tdb, "C-3", "GAMMA");
    WithPanel(0, "C-3", [&](W& f) {
        tdb.dialogs().clear();
        for (const char* b : {"Btn_modificar", "Btn_borrar", "Btn_emision", "Btn_genera"})
            Find<QPushButton>(f, b)->click();
        EXPECT_TRUE(tdb.dialogs().texts().empty());
    });
    EXPECT_EQ(calls, 0);
}

TEST_F(StatementsPanel, PositionKeptOrLostAfterEachCommand) {
    std::vector<StatementKey> opened;
    test::EntryDouble reg(shell::entries::WOPERACIONES, [&](int& mode, StatementKey& k) {
        EXPECT_EQ(mode, 0);
        opened.push_back(k);
        return true;
    });
    test::EntryDouble detail(shell::entries::RDETALLE, [&](StatementKey&) { return true; });
    test::EntryDouble gen(shell::entries::WGENERAR, [&](StatementKey&, Money&) { return true; });
    WithPanel(0, "A-1", [&](W& f) {
        struct Case {
            const char* button;
            bool keeps;
        };
        for (const Case& c : {Case{"Btn_modificar", true}, Case{"Btn_emision", true}, Case{"Btn_genera", true}}) {
            f.grid()->setActiveRow(2);
            Find<QPushButton>(f, c.button)->click();
            EXPECT_EQ(f.grid()->activeRow(), c.keeps ? 2 : 0) << c.button;
        }
        f.grid()->setActiveRow(3);
        tdb.dialogs().nextAnswer(false);
        Find<QPushButton>(f, "Btn_borrar")->click();  // answered No: nothing happens
        EXPECT_EQ(f.grid()->activeRow(), 3);
        tdb.dialogs().nextAnswer(true);
        Find<QPushButton>(f, "Btn_borrar")->click();
        EXPECT_EQ(Periods(f).size(), 3u);
        EXPECT_EQ(f.grid()->activeRow(), 0);
        f.grid()->setActiveRow(2);
        test::PressKey(f.grid(), Qt::Key_F5);
        EXPECT_EQ(f.grid()->activeRow(), 0);
    });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (StatementKey{"A-1", 2024, 1, 1}));
}

// "Genera DDJJ": the totals are recomputed first; the presentation panel gets the recomputed
// amount, unless an unpaid slip is answered No or the recomputation could not run.
TEST_F(StatementsPanel, GenerateRecomputesWarnsAndPassesTheRecomputedAmount) {
    const StatementKey key{"A-1", 2023, 12, 0};
    db::PercabeRecord d = test::Deed(key, "A", 7);
    d.pCabFecGraba = Date(2023, 12, 1);  // saved: a header never saved is none of the statement's
    d.pCabTotalSel = Cents(12000);
    d.pCabBoleta = 12;  // a slip without payment date
    test::AddRecord(tdb.db(), db::PercabeMap(), d);
    std::vector<Money> passed;
    test::EntryDouble gen(shell::entries::WGENERAR, [&](StatementKey& k, Money& m) {
        EXPECT_EQ(k, key);
        passed.push_back(m);
        return true;
    });
    const std::string warning =
        "Tiene Boletas de Pago Anticipado que no fueron grabados los Datos del Pago. No serán tenidas en cuenta en "
        "la Declaración Jurada!. Continúa Generando?";
    WithPanel(0, "A-1", [&](W& f) {
        f.grid()->setActiveRow(0);
        tdb.dialogs().clear();
        tdb.dialogs().nextAnswer(false);
        Find<QPushButton>(f, "Btn_genera")->click();
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{warning}));
        EXPECT_TRUE(passed.empty());
        EXPECT_EQ(f.grid()->model().integer(0, "DecCantEsc"), 1) << "recomputed all the same";

        tdb.dialogs().nextAnswer(true);
        Find<QPushButton>(f, "Btn_genera")->click();
        ASSERT_EQ(passed.size(), 1u);
        EXPECT_EQ(passed[0], Cents(12000)) << "the stored 100.00 was recomputed";

        // Another workstation holds the file: nothing opens.
        auto other = tdb.openSecond();
        ASSERT_TRUE(other->begin());
        tdb.db().setBusyTimeout(50);
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_genera")->click();
        other->rollback();
        EXPECT_EQ(passed.size(), 1u);
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{db::DataFileBusyMessage()});
    });
}

// While the presentation panel is open the list behind it shows the figures just recomputed.
TEST_F(StatementsPanel, GenerateShowsTheRecomputedFiguresBehindThePresentation) {
    db::PercabeRecord d = test::Deed({"A-1", 2023, 12, 0}, "A", 7);
    d.pCabFecGraba = Date(2023, 12, 1);
    d.pCabTotalSel = Cents(12000);
    test::AddRecord(tdb.db(), db::PercabeMap(), d);
    W* panel = nullptr;
    std::vector<std::string> shown;
    test::EntryDouble gen(shell::entries::WGENERAR, [&](StatementKey&, Money&) {
        shown = Shown(panel->grid())[0];
        return true;
    });
    WithPanel(0, "A-1", [&](W& f) {
        panel = &f;
        f.grid()->setActiveRow(0);
        ASSERT_EQ(Shown(f.grid())[0][5], "0");
        Find<QPushButton>(f, "Btn_genera")->click();
    });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[1], "2023/12-0");
    EXPECT_EQ(shown[4], "120.00") << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[5], "1") << ::testing::PrintToString(shown);
}

// The recomputed amount that cannot be read back is no 0.00 for the presentation: nothing opens.
TEST_F(StatementsPanel, GenerateRefusesWhenTheRecomputedAmountCannotBeReadBack) {
    const StatementKey key{"A-1", 2023, 12, 0};
    db::PercabeRecord d = test::Deed(key, "A", 7);
    d.pCabBoleta = 12;  // a slip without payment date: the question comes before the amount is read
    test::AddRecord(tdb.db(), db::PercabeMap(), d);
    int opened = 0;
    test::EntryDouble gen(shell::entries::WGENERAR, [&](StatementKey&, Money&) { return ++opened, true; });
    WithPanel(0, "A-1", [&](W& f) {
        f.grid()->setActiveRow(0);
        tdb.dialogs().clear();
        // While the question is on screen another workstation takes the file for itself.
        auto other = tdb.openSecond();
        bool taken = false;
        tdb.dialogs().onShow([&](const ScriptedDialogs::Shown& box) {
            if (box.kind != "ask" || std::exchange(taken, true))
                return;
            ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
            tdb.db().setBusyTimeout(50);
        });
        tdb.dialogs().nextAnswer(true);
        Find<QPushButton>(f, "Btn_genera")->click();
        ASSERT_TRUE(other->exec("ROLLBACK"));
        const auto texts = tdb.dialogs().texts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_NE(texts[1].find("No se pudo leer el importe a depositar recalculado: no se genera"), std::string::npos)
            << texts[1];
    });
    EXPECT_EQ(opened, 0);
}

TEST_F(StatementsPanel, TheFilledEntryOpensThePanel) {
    FillStatementsEntries();
    bool seen = false;
    Soon<W>([&](W& f) {
        seen = f.agent().empty();
        f.requestClose();
    });
    int mode = 1;
    std::string agent;
    EXPECT_TRUE(shell::entries::WDECLARACIONMENSUAL(tdb.dialogs(), mode, agent));
    shell::entries::WDECLARACIONMENSUAL.clear();
    EXPECT_TRUE(seen);
}

TEST_F(StatementsPanel, EmptyEntriesAnswerOpcionNoDisponible) {
    WithPanel(0, "A-1", [&](W& f) {
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_emision")->click();
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{"Opcion no disponible"}));
    });
}

}  // namespace
}  // namespace tarvi::statements
