// The agents list WAGENTES and the agent deletion form WELIMINAAGENTE.
#include "RegistryRows.h"
#include "support/ShellFixture.h"
#include "support/FormTestSupport.h"

#include "shell/Entries.h"
#include "registries/ui/WAGENTES.h"
#include "registries/ui/WDATOS.h"
#include "registries/ui/WELIMINAAGENTE.h"
#include "shell/Grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tarvi::registries {
namespace {

// Seeds three agents out of agent-number order, opens WAGENTES and fetches the loaded form by its
// name.
class AgentsList : public test::ShellTest {
protected:
    AgentsList() {
        // S-2 before S-1 so that list order by agent number differs from insertion order.
        test::AddAgentRow(tdb.db(), "S-2", "GOMEZ ANA");
        test::AddAgentRow(tdb.db(), "S-1", "PEREZ JUAN");
        test::AddAgentRow(tdb.db(), "S-3", "GOMEZ LUIS");
        WAGENTES::GXObjDsp();
        list = qobject_cast<WAGENTES*>(shell::FormBase::loaded(WAGENTES::kName));
    }
    // WDECLARACIONMENSUAL is shared shell state; clearing it keeps a handler filled by one test
    // from reaching the next.
    ~AgentsList() override { shell::entries::WDECLARACIONMENSUAL.clear(); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(*list, name); }

    WAGENTES* list = nullptr;
};

TEST_F(AgentsList, OpensWithoutWaitingInAgentNumberOrderAndFiltersByContains) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    // S-1 is active first though inserted second: the list sorts by agent number.
    EXPECT_EQ(list->grid()->activeText("MaeAgente"), "S-1");
    auto* filter = Find<QLineEdit>(*list, "edtGXVMaenombre");
    filter->setFocus();
    filter->setText("MEZ");
    EXPECT_EQ(list->count(), 3);  // a changed filter waits for the next refresh
    Button("Btn_actualizar")->click();
    // MEZ is contained in GOMEZ ANA and GOMEZ LUIS; S-2 sorts first of the two.
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->grid()->activeText("MaeAgente"), "S-2");
}

TEST_F(AgentsList, WorkWithoutTheStatementsSubsystemSaysNotAvailable) {
    // With WDECLARACIONMENSUAL unfilled, working shows one message and the list stays loaded.
    Button("Btn_trabajar")->click();
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Opcion no disponible"});
    EXPECT_FALSE(list->isUnloaded());
}

TEST_F(AgentsList, WorkOpensTheStatementsOfTheRowAgentAndDoesNotReload) {
    int seenMode = -1;
    std::string seenAgent;
    // The handler receives mode and agent by reference and inserts S-4, so a reload after it
    // returns would show four rows.
    shell::entries::WDECLARACIONMENSUAL.fill([&](int& mode, std::string& agent) {
        seenMode = mode;
        seenAgent = agent;
        test::AddAgentRow(tdb.db(), "S-4", "NUEVO");
        return true;
    });
    // Row 1 in agent order is S-2.
    list->grid()->setActiveRow(1);
    Button("Btn_trabajar")->click();
    EXPECT_EQ(seenMode, 0);
    EXPECT_EQ(seenAgent, "S-2");
    // Still three rows: working does not reload; only the refresh brings S-4 in.
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->grid()->activeText("MaeAgente"), "S-2");
    Button("Btn_actualizar")->click();
    EXPECT_EQ(list->count(), 4);
}

TEST_F(AgentsList, ModifyOpensTheEditorOnTheRowAndTheListReloadsAfterwards) {
    // Row 2 is S-3; the callback adds S-9 while the editor is open and cancels, so the count of 4
    // shows the list reloads after modify even on cancel.
    list->grid()->setActiveRow(2);
    Soon<WDATOS>([&](WDATOS& f) {
        EXPECT_EQ(f.agent().maeAgente, "S-3");
        EXPECT_EQ(f.agent().maeNombre, "GOMEZ LUIS");
        test::AddAgentRow(tdb.db(), "S-9", "OTRO");
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    Button("Btn_modificar")->click();
    EXPECT_EQ(list->count(), 4);
}

TEST_F(AgentsList, DeletionFormCancelDeletesNothingAndBorrarDeletesTheRowAgent) {
    // Row 0 is S-1, whose number and name the deletion form shows.
    list->grid()->setActiveRow(0);
    Soon<WELIMINAAGENTE>([](WELIMINAAGENTE& f) {
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVMaeagente")->text(), "S-1");
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVMaenombre")->text(), "PEREZ JUAN");
        // Enter where the form opens only shows the values again: it presses no button.
        QWidget* start = f.focusWidget();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->objectName(), "edtGXVMaeagente");
        QTest::keyClick(start, Qt::Key_Return);
        Find<QPushButton>(f, "Btn_cancel")->click();
    });
    Button("Btn_eliminar")->click();
    // Cancel shows no message and leaves all three rows.
    EXPECT_TRUE(tdb.dialogs().texts().empty());
    EXPECT_EQ(list->count(), 3);

    // Btn_borrar deletes the shown agent, reports Eliminado! and the list reloads to two rows.
    Soon<WELIMINAAGENTE>([](WELIMINAAGENTE& f) { Find<QPushButton>(f, "Btn_borrar")->click(); });
    Button("Btn_eliminar")->click();
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Eliminado!"});
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(test::CountAgentRows(tdb.db(), "MAESTRO", "IMAESTRO", "S-1"), 0);
}

TEST_F(AgentsList, OnAnEmptyListDeleteRefusesTheEmptyAgent) {
    // With MAESTRO emptied and refreshed, the deletion form opens on an empty agent; deleting
    // through the menu's Borra must show one message that is not Eliminado!.
    tdb.exec("DELETE FROM MAESTRO");
    Button("Btn_actualizar")->click();
    EXPECT_EQ(list->count(), 0);
    Soon<WELIMINAAGENTE>([](WELIMINAAGENTE& f) { f.GXDspMnu("Borra"); });
    Button("Btn_eliminar")->click();
    ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
    EXPECT_NE(tdb.dialogs().texts()[0], "Eliminado!");
}

TEST_F(AgentsList, TabGoesFromTheListToTheButtonsPastTheCount) {
    // Three tabs go from the name filter to the grid ctrS15gs and then to the first two buttons,
    // skipping the count display.
    EXPECT_EQ(test::TabChain(Find<QLineEdit>(*list, "edtGXVMaenombre"), 3),
              (std::vector<std::string>{"ctrS15gs", "Btn_nuevo", "Btn_modificar"}));
}

// A name of forty wide letters widens its column, never the grid past its area: the columns
// scroll sideways and the buttons beside the grid stay where they were, uncovered, whether the
// agent was there when the list opened or came with a reload.
TEST_F(AgentsList, ALongNameScrollsInTheGridNeverUnderTheButtons) {
    const std::string name(40, 'W');
    // processEvents lets the layout settle before geometry is read; checked once after a reload
    // and once on a fresh open.
    const auto expectGridInItsArea = [&](WAGENTES& f) {
        QApplication::processEvents();
        shell::Grid* grid = f.grid();
        EXPECT_LE(grid->geometry().right(), f.rect().right());
        for (QPushButton* b : f.findChildren<QPushButton*>()) {
            if (!b->isHidden()) {
                EXPECT_FALSE(grid->geometry().intersects(b->geometry())) << b->objectName().toStdString();
            }
        }
        // The name is whole once scrolled to.
        EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(QString::fromStdString(name)));
    };
    ASSERT_NE(list, nullptr);
    // Button position before the long name arrives, to prove the layout does not shift.
    const int buttonsAt = Button("Btn_nuevo")->x();

    test::AddAgentRow(tdb.db(), "S-4", name);
    Button("Btn_actualizar")->click();
    ASSERT_EQ(list->count(), 4);
    // Row 3 is S-4, the long name.
    list->grid()->setActiveRow(3);
    SCOPED_TRACE("added while the list is open");
    expectGridInItsArea(*list);
    EXPECT_EQ(Button("Btn_nuevo")->x(), buttonsAt);

    // Cancel unloads the list; reopening then finds S-4 present from the start.
    Button("Btn_cancelar")->click();
    QApplication::processEvents();
    WAGENTES::GXObjDsp();
    list = qobject_cast<WAGENTES*>(shell::FormBase::loaded(WAGENTES::kName));
    ASSERT_NE(list, nullptr);
    SCOPED_TRACE("there when the list opens");
    expectGridInItsArea(*list);
}

}  // namespace
}  // namespace tarvi::registries
