/*
 * Drives three calendar forms through their widgets and checks the stored VENAGENTE rows.
 * WVENCIMIENTOS lists the agents and, for the selected agent's day group, its due dates; it hands
 * a row to TVENAGENTE for editing. TVENAGENTE opens on a year/month/group key and updates,
 * inserts, deletes or moves through the rows. WGX00J0 lists rows under five filters and writes the
 * chosen key back into its three by-reference arguments. Each test opens a form inside
 * WhileWaiting and works on it while it is loaded, then checks the database through Stored once
 * the form has closed.
 */
#include "CalendarTestSupport.h"
#include "support/FormTestSupport.h"
#include "calendar/ui/TVENAGENTE.h"
#include "calendar/ui/WGX00J0.h"
#include "calendar/ui/WVENCIMIENTOS.h"
#include "db/Recordset.h"
#include "shell/Boxes.h"
#include "shell/StdMenu.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QMouseEvent>
#include <QTest>

namespace tarvi::test {
namespace {

using calendar::TVENAGENTE;
using calendar::WGX00J0;
using calendar::WVENCIMIENTOS;
using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// found stays false when no row has the key. due holds the date in ISO form.
struct StoredDue {
    bool found = false;
    std::string due;
    std::string desc;
};

// Seeks IVENAGENTE for an exact year, month and group. For example, (2024, 3, 8) gives {true,
// "2024-04-11", "MARZO 2024"}, and a missing key gives the default with empty texts.
StoredDue Stored(TestDatabase& t, int year, int month, int group) {
    db::Recordset rs(t.db(), "VENAGENTE", "IVENAGENTE");
    if (!rs.seek("=", {db::Value{std::int64_t{year}}, db::Value{std::int64_t{month}}, db::Value{std::int64_t{group}}}))
        return {};
    return {true, rs.date("VenFecha").toIso(), rs.text("VenDesc")};
}

// Seeds eight rows: two in group 8, five in group 9 and one in group 10. Group 9's April 2024 row
// has no date, and the forms show that as empty text.
void SeedDueDates(TestDatabase& t) {
    AddDueDate(t, 2023, 12, 8, Date(2024, 1, 11), "DICIEMBRE 2023");
    AddDueDate(t, 2024, 2, 9, Date(2024, 3, 12), "FEBRERO 2024");
    AddDueDate(t, 2024, 3, 8, Date(2024, 4, 11), "MARZO 2024");
    AddDueDate(t, 2024, 3, 9, Date(2024, 4, 12), "MARZO 2024");
    AddDueDate(t, 2024, 3, 10, Date(2024, 4, 15), "MARZO 2024");
    AddDueDate(t, 2024, 4, 9, EmptyDate, "ABRIL 2024");
    AddDueDate(t, 2025, 1, 9, Date(2025, 2, 12), "ENERO 2025");
    AddDueDate(t, 2025, 4, 9, Date(2025, 5, 12), "ABRIL 2025");
}

// ---- WVENCIMIENTOS ------------------------------------------------------------------------

class DueDatesPanel : public ::testing::Test {
protected:
    // Opening the panel rewrites the day groups. S-1 (check digit 9) moves from 10 to 9, and S-3
    // (check digit 4) moves from 9 to 8, so the group-10 due date belongs to nobody.
    void SetUp() override {
        SeedDueDates(h.tdb);
        AddAgent(h.tdb, "S-1", 20123456789, 10, "PEREZ JUAN");  // created in group 10, rewritten to 9
        AddAgent(h.tdb, "S-2", 0, 0, "GOMEZ ANA");              // no CUIT: no group
        AddAgent(h.tdb, "S-3", 20123456784, 9, "DIAZ LUIS");    // check digit 4: 9 -> 8
        WVENCIMIENTOS::GXObjDsp();
        form = shell::FormBase::loaded(WVENCIMIENTOS::kName);
        ASSERT_NE(form, nullptr);
        agents = Child<shell::Grid>(form, "ctrS23gs");
        dues = Child<shell::Grid>(form, "ctrS8gs");
        count = Child<QLineEdit>(form, "edtGXVXson");
    }
    // Types the month and year filters, leaving each box. Then it sends a focus-in to the due-date
    // grid, which is the step the tests rely on to reload it under the new filter.
    void filter(const char* month, const char* year) {
        TypeAndLeave(Child<QLineEdit>(form, "edtGXVXmes"), QString::fromLatin1(month));
        TypeAndLeave(Child<QLineEdit>(form, "edtGXVXano"), QString::fromLatin1(year));
        SendFocus(dues, QEvent::FocusIn);
    }
    FormHarness h;
    shell::FormBase* form = nullptr;
    shell::Grid* agents = nullptr;
    shell::Grid* dues = nullptr;
    QLineEdit* count = nullptr;
};

TEST_F(DueDatesPanel, OpeningRewritesGroupsAndListsTheFirstAgentsDueDates) {
    // The Fatal testers stop the test at the first inconsistency either grid model reports while
    // rows are loaded and reloaded.
    QAbstractItemModelTester agentsTester(&agents->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester duesTester(&dues->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(GridTexts(agents), (Rows{{"PEREZ JUAN"}, {"GOMEZ ANA"}, {"DIAZ LUIS"}}));
    // S-1 was in group 10 until the panel opened: it now shows group 9's due dates.
    EXPECT_EQ(static_cast<WVENCIMIENTOS*>(form)->dayGroup(), 9);
    EXPECT_EQ(GridTexts(dues), (Rows{{"12/03/2024", "FEBRERO 2024", "2024", "2", "9"},
                                     {"12/04/2024", "MARZO 2024", "2024", "3", "9"},
                                     {"", "ABRIL 2024", "2024", "4", "9"},
                                     {"12/02/2025", "ENERO 2025", "2025", "1", "9"},
                                     {"12/05/2025", "ABRIL 2025", "2025", "4", "9"}}));
    EXPECT_EQ(count->text(), QStringLiteral("5"));

    // GOMEZ ANA has no CUIT and stays in group 0, so no due date matches and the count shows 0.
    agents->setActiveRow(1);  // no CUIT, group 0
    EXPECT_TRUE(GridTexts(dues).empty());
    EXPECT_EQ(count->text(), QStringLiteral("0"));

    agents->setActiveRow(2);  // check digit 4: group 8 since the opening
    EXPECT_EQ(GridTexts(dues), (Rows{{"11/01/2024", "DICIEMBRE 2023", "2023", "12", "8"},
                                     {"11/04/2024", "MARZO 2024", "2024", "3", "8"}}));
}

// Lists the names of the next seven focus stops, starting from the agent grid.
TEST_F(DueDatesPanel, TabWalksAgentsFiltersDueDatesThenTheButtons) {
    EXPECT_EQ(TabChain(agents, 7), (Texts{"edtGXVXmes", "edtGXVXano", "ctrS8gs", "Btn_modificar", "Btnactualizar",
                                          "Btn_refresh", "Btn_cancel"}));
}

// The cases run one after another on S-1's group-9 rows, each filter replacing the last. Month 3
// with 2024 leaves 2024/3. A year alone leaves 2024/2, 2024/3 and 2024/4. Month 4 alone leaves
// April 2024 and April 2025. An empty pair brings all five back.
TEST_F(DueDatesPanel, MonthAndYearFilters) {
    struct Case {
        const char* month;
        const char* year;
        int rows;
    };
    const Case cases[] = {{"3", "2024", 1}, {"", "2024", 3}, {"4", "", 2}, {"5", "2024", 0}, {"", "", 5}};
    for (const auto& c : cases) {
        filter(c.month, c.year);
        EXPECT_EQ(dues->model().rowCount(), c.rows) << c.month << "/" << c.year;
        EXPECT_EQ(count->text().toInt(), c.rows) << c.month << "/" << c.year;
    }
}

// Row 1 is 2024/3 in group 9, dated 12/04/2024. The button opens TVENAGENTE on that key, which
// shows the row even before the date box is entered.
TEST_F(DueDatesPanel, ModifyOpensTheTransactionOnTheSelectedRow) {
    dues->setActiveRow(1);  // March 2024, group 9
    WhileWaiting(TVENAGENTE::kName, [](shell::FormBase* t) {
        // The row it was called for shows at once, before any box is entered.
        auto* date = Child<shell::DateBox>(t, "edtGXA165");
        EXPECT_EQ(date->text(), QStringLiteral("12/04/2024"));
        EXPECT_EQ(Child<QLineEdit>(t, "edtGXA167")->text(), QStringLiteral("MARZO 2024"));
        SendFocus(date, QEvent::FocusIn);
        EXPECT_EQ(date->text(), QStringLiteral("12/04/2024"));
        date->setText(QStringLiteral("19/04/2024"));
        Click(t, "Grabo");
    }, [&] { Click(form, "Btn_modificar"); });
    EXPECT_EQ(Stored(h.tdb, 2024, 3, 9).due, "2024-04-19");
    // Back in the panel, the lists were reloaded and keep the selected rows.
    EXPECT_EQ(dues->activeRow(), 1);
    EXPECT_EQ(dues->model().displayText(1, 0), QStringLiteral("19/04/2024"));
}

// The modify command is routed through the frame instead of the button. After the reload the agent
// selection, group 8 and the count of two rows all hold.
TEST_F(DueDatesPanel, ModifyKeepsTheSelectedAgentAndItsGroup) {
    agents->setActiveRow(2);  // group 8 since the opening
    dues->setActiveRow(1);    // March 2024, group 8
    WhileWaiting(TVENAGENTE::kName, [](shell::FormBase* t) {
        auto* date = Child<shell::DateBox>(t, "edtGXA165");
        SendFocus(date, QEvent::FocusIn);
        EXPECT_EQ(date->text(), QStringLiteral("11/04/2024"));
        date->setText(QStringLiteral("15/04/2024"));
        Click(t, "Grabo");
    }, [&] { h.frame.routeCommand(QString::fromLatin1(WVENCIMIENTOS::kModifyCommand)); });
    EXPECT_EQ(agents->activeRow(), 2);
    EXPECT_EQ(static_cast<WVENCIMIENTOS*>(form)->dayGroup(), 8);
    EXPECT_EQ(GridTexts(dues), (Rows{{"11/01/2024", "DICIEMBRE 2023", "2023", "12", "8"},
                                     {"15/04/2024", "MARZO 2024", "2024", "3", "8"}}));
    EXPECT_EQ(dues->activeRow(), 1);
    EXPECT_EQ(count->text(), QStringLiteral("2"));
}

// With no due-date row to hand over, the command opens no form and shows no message.
TEST_F(DueDatesPanel, ModifyOnAnEmptyListDoesNothing) {
    agents->setActiveRow(1);
    ASSERT_EQ(dues->model().rowCount(), 0);
    h.frame.routeCommand(QString::fromLatin1(WVENCIMIENTOS::kModifyCommand));
    EXPECT_EQ(shell::FormBase::loaded(TVENAGENTE::kName), nullptr);
    EXPECT_TRUE(h.dialogs().texts().empty());
}

// The file dialog is answered with the fixture. Only the finishing message is checked, and the
// agent grid stays on its first row.
TEST_F(DueDatesPanel, ImportShowsNewRowsAtOnce) {
    h.dialogs().nextFile(TARVI_FIXTURES "/calendar/vencimientos.txt");
    Click(form, "Btnactualizar");
    EXPECT_EQ(h.dialogs().texts().at(0), "Proceso Terminado");
    EXPECT_EQ(agents->activeRow(), 0);
    // Group 9 gains 2024/3 (already there, new date 12/04/2024 is the same) and nothing else;
    // group 10 is nobody's now. Select the group-8 agent to see the new April row.
    agents->setActiveRow(2);
    EXPECT_EQ(GridTexts(dues), (Rows{{"11/01/2024", "DICIEMBRE 2023", "2023", "12", "8"},
                                     {"11/04/2024", "MARZO 2024", "2024", "3", "8"},
                                     {"13/05/2024", "ABRIL 2024 CON T", "2024", "4", "8"}}));
}

// Seeded due dates alone show nothing without agents, because no group is selected.
TEST(DueDatesPanelEmpty, NoAgentsMeansEmptyGrids) {
    FormHarness h;
    SeedDueDates(h.tdb);
    WVENCIMIENTOS::GXObjDsp();
    auto* form = shell::FormBase::loaded(WVENCIMIENTOS::kName);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Child<shell::Grid>(form, "ctrS23gs")->model().rowCount(), 0);
    EXPECT_EQ(Child<shell::Grid>(form, "ctrS8gs")->model().rowCount(), 0);
    EXPECT_EQ(Child<QLineEdit>(form, "edtGXVXson")->text(), QStringLiteral("0"));
}

// ---- TVENAGENTE ---------------------------------------------------------------------------

class DueDateTransaction : public ::testing::Test {
protected:
    void SetUp() override { SeedDueDates(h.tdb); }
    // Opens the form on a key and runs `interact` while it waits.
    void open(int year, int month, int group, const std::function<void(shell::FormBase*)>& interact) {
        // The key goes to GXObjDsp inside the trigger, so interact runs while the form is loaded
        // on that key.
        WhileWaiting(TVENAGENTE::kName, interact, [&] {
            TVENAGENTE::GXObjDsp(year, month, group);
        });
    }
    static shell::DateBox* dateBox(shell::FormBase* f) { return Child<shell::DateBox>(f, "edtGXA165"); }
    // Sends a focus-in to the date box. The tests read the mode on status panel 1 ("Actualiza" or
    // "Inserta") after this step.
    static void enterDate(shell::FormBase* f) { SendFocus(dateBox(f), QEvent::FocusIn); }
    // Joins the three key boxes as year/month/group, for example "2024/3/8".
    static std::string key(shell::FormBase* f) {
        return Child<QLineEdit>(f, "edtGXA163")->text().toStdString() + "/" +
               Child<QLineEdit>(f, "edtGXA164")->text().toStdString() + "/" +
               Child<QLineEdit>(f, "edtGXA166")->text().toStdString();
    }
    FormHarness h;
};

// The key exists, so the mode is "Actualiza". Saving changes only the date; the description is
// kept and the form unloads.
TEST_F(DueDateTransaction, ExistingKeyIsUpdated) {
    open(2024, 3, 8, [this](shell::FormBase* f) {
        EXPECT_EQ(key(f), "2024/3/8");
        enterDate(f);
        EXPECT_EQ(dateBox(f)->text(), QStringLiteral("11/04/2024"));
        EXPECT_EQ(Child<QLineEdit>(f, "edtGXA167")->text(), QStringLiteral("MARZO 2024"));
        EXPECT_EQ(h.panel(1), QStringLiteral("Actualiza"));
        dateBox(f)->setText(QStringLiteral("18/04/2024"));
        Click(f, "Grabo");
    });
    EXPECT_EQ(shell::FormBase::loaded(TVENAGENTE::kName), nullptr);
    const auto row = Stored(h.tdb, 2024, 3, 8);
    EXPECT_EQ(row.due, "2024-04-18");
    EXPECT_EQ(row.desc, "MARZO 2024");
}

// No row has 2024/6/8, so the date box is empty and the mode is "Inserta". Confirming from the
// menu code inserts the row with an empty description.
TEST_F(DueDateTransaction, KeyWithoutRowIsInserted) {
    open(2024, 6, 8, [this](shell::FormBase* f) {
        enterDate(f);
        EXPECT_EQ(dateBox(f)->text(), QString());
        EXPECT_EQ(h.panel(1), QStringLiteral("Inserta"));
        dateBox(f)->setText(QStringLiteral("11/07/2024"));
        f->GXMoveMnu(shell::kMoveConfirm);
    });
    const auto row = Stored(h.tdb, 2024, 6, 8);
    EXPECT_TRUE(row.found);
    EXPECT_EQ(row.due, "2024-07-11");
    EXPECT_EQ(row.desc, "");
}

// February 31 is refused with "Fecha inválida" under the caption VenAgente, with no icon, and the
// stored date is untouched. Month 13 through the button gives exactly one message. An empty box is
// accepted and stored as EmptyDate.
TEST_F(DueDateTransaction, ImpossibleDateIsRefusedAndEmptyDateAccepted) {
    open(2024, 3, 8, [this](shell::FormBase* f) {
        enterDate(f);
        dateBox(f)->setText(QStringLiteral("31/02/2024"));
        f->GXMoveMnu(shell::kMoveConfirm);
        ASSERT_FALSE(h.dialogs().shown().empty());
        const auto& shown = h.dialogs().shown().back();
        EXPECT_EQ(shown.text, "Fecha inválida");
        EXPECT_EQ(shown.caption, "VenAgente");
        EXPECT_EQ(shown.icon, BoxIcon::None);
        EXPECT_EQ(Stored(h.tdb, 2024, 3, 8).due, "2024-04-11");
        // The confirm button refuses it too, with one message.
        h.dialogs().clear();
        QApplication::processEvents();
        dateBox(f)->setText(QStringLiteral("10/13/2024"));
        Click(f, "Grabo");
        EXPECT_EQ(h.dialogs().texts(), Texts{"Fecha inválida"});
        EXPECT_EQ(Stored(h.tdb, 2024, 3, 8).due, "2024-04-11");
        dateBox(f)->setText(QString());
        f->GXMoveMnu(shell::kMoveConfirm);
    });
    EXPECT_EQ(Stored(h.tdb, 2024, 3, 8).due, EmptyDate.toIso());
}

TEST_F(DueDateTransaction, CalendarPutsTheChosenDateIntoTheBox) {
    open(2024, 3, 8, [this](shell::FormBase* f) {
        enterDate(f);
        // A right-button press on the date box opens its calendar. A click on a day there writes
        // the date as dd/MM/yyyy.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), dateBox(f)->mapToGlobal(QPointF(2, 2)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dateBox(f), &press);
        QCalendarWidget* calendar = dateBox(f)->calendar();
        ASSERT_NE(calendar, nullptr);
        emit calendar->clicked(QDate(2024, 4, 22));
        EXPECT_EQ(dateBox(f)->text(), QStringLiteral("22/04/2024"));
        Click(f, "Grabo");
    });
    EXPECT_EQ(Stored(h.tdb, 2024, 3, 8).due, "2024-04-22");
}

// The row is changed behind the form after it was read. Confirming then gives "VENAGENTE fue
// modificada." and keeps the other value, and Cancelar leaves it in place too.
TEST_F(DueDateTransaction, RowChangedByAnotherUserIsNotOverwritten) {
    open(2024, 3, 8, [this](shell::FormBase* f) {
        enterDate(f);
        h.tdb.exec("UPDATE VENAGENTE SET VenFecha = '2024-04-16' WHERE VenAno = 2024 AND VenMes = 3 AND VenDia = 8");
        dateBox(f)->setText(QStringLiteral("18/04/2024"));
        f->GXMoveMnu(shell::kMoveConfirm);
        EXPECT_EQ(h.dialogs().texts(), Texts{"VENAGENTE fue modificada."});
        EXPECT_EQ(Stored(h.tdb, 2024, 3, 8).due, "2024-04-16");
        Click(f, "Cancelar");
    });
    EXPECT_EQ(Stored(h.tdb, 2024, 3, 8).due, "2024-04-16");
}

// A "no" to the delete question keeps the row and the "Actualiza" mode, so a later confirm still
// updates it. A second opening answered "yes" deletes the row and closes the form.
TEST_F(DueDateTransaction, DeleteAnsweredNoKeepsTheRowThenYesDeletes) {
    open(2024, 3, 8, [this](shell::FormBase* f) {
        enterDate(f);
        h.dialogs().nextAnswer(false);
        f->GXMoveMnu(shell::kMoveDelete);
        EXPECT_EQ(h.dialogs().texts().back(), "¿Realmente desea eliminar estos datos? ");
        EXPECT_TRUE(Stored(h.tdb, 2024, 3, 8).found);
        EXPECT_EQ(h.panel(1), QStringLiteral("Actualiza"));
        // A following confirm updates the date.
        enterDate(f);
        dateBox(f)->setText(QStringLiteral("12/04/2024"));
        f->GXMoveMnu(shell::kMoveConfirm);
    });
    EXPECT_EQ(Stored(h.tdb, 2024, 3, 8).due, "2024-04-12");

    open(2024, 3, 8, [this](shell::FormBase* f) {
        enterDate(f);
        h.dialogs().nextAnswer(true);
        f->GXMoveMnu(shell::kMoveDelete);
    });
    EXPECT_FALSE(Stored(h.tdb, 2024, 3, 8).found);
}

// Moves follow the key order, with 2023/12/8 first and 2025/4/9 last. Next at the last row stays
// there, and prev from it gives 2025/1/9.
TEST_F(DueDateTransaction, MovesWalkTheTable) {
    open(2024, 3, 8, [](shell::FormBase* f) {
        f->GXMoveMnu(shell::kMoveLast);
        EXPECT_EQ(key(f), "2025/4/9");
        f->GXMoveMnu(shell::kMoveNext);  // past the last row: the last row stays
        EXPECT_EQ(key(f), "2025/4/9");
        f->GXMoveMnu(shell::kMovePrev);
        EXPECT_EQ(key(f), "2025/1/9");
        f->GXMoveMnu(shell::kMoveFirst);
        EXPECT_EQ(key(f), "2023/12/8");
        EXPECT_EQ(dateBox(f)->text(), QStringLiteral("11/01/2024"));
        Click(f, "Cancelar");
    });
    EXPECT_EQ(shell::FormBase::loaded(TVENAGENTE::kName), nullptr);
}

// A date typed on the row a move brought is the one stored, whichever way it is confirmed; the
// row the form opened on keeps its own.
TEST_F(DueDateTransaction, ADateTypedAfterAMoveIsStoredOnTheRowShown) {
    struct Case {
        const char* move;     // the standard command ("Ver" menu)
        const char* confirm;  // "Grabar", "Confirmar" (the "Acciones" menu) or "Tab Enter"
        int year, month, group;
        const char* before;   // the row's stored date
    };
    // From 2024/3/8, prev reaches 2024/2/9, next reaches 2024/3/9 and first reaches 2023/12/8.
    // Each is checked first to hold its seeded date.
    const Case cases[] = {
        {"Gx_prev", "Grabar", 2024, 2, 9, "2024-03-12"},
        {"Gx_next", "Confirmar", 2024, 3, 9, "2024-04-12"},
        {"Gx_first", "Tab Enter", 2023, 12, 8, "2024-01-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.move) + " then " + c.confirm);
        ASSERT_EQ(Stored(h.tdb, c.year, c.month, c.group).due, c.before);
        open(2024, 3, 8, [this, &c](shell::FormBase* f) {
            // Makes the frame the active window and tabs focus into the date box, so the routed
            // commands and the typed keys reach this form.
            QApplication::setActiveWindow(&h.frame);
            shell::DateBox* date = dateBox(f);
            date->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            h.frame.routeCommand(QString::fromLatin1(c.move));
            EXPECT_EQ(key(f), std::to_string(c.year) + "/" + std::to_string(c.month) + "/" + std::to_string(c.group));
            // Selects the whole text first so the typed date replaces it instead of being added to
            // it.
            date->selectAll();
            QTest::keyClicks(date, "12/11/2026");
            const std::string confirm = c.confirm;
            if (confirm == "Grabar") {
                Click(f, "Grabo");
            } else if (confirm == "Confirmar") {
                h.frame.routeCommand(QStringLiteral("Gx_confirm"));
            } else {
                // Tab from the date box must land on Grabo, and Return there presses it.
                QTest::keyClick(date, Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), Child<QWidget>(f, "Grabo"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            EXPECT_EQ(h.dialogs().texts(), Texts{});
            // A form still open here would be left loaded for the next case, so it is closed after
            // the failure is recorded.
            if (shell::FormBase* still = shell::FormBase::loaded(TVENAGENTE::kName)) {
                ADD_FAILURE() << "the form stays open";
                still->closeForFrame();
            }
        });
        EXPECT_EQ(shell::FormBase::loaded(TVENAGENTE::kName), nullptr);
        EXPECT_EQ(Stored(h.tdb, c.year, c.month, c.group).due, "2026-11-12");
        // The row the form opened on keeps its seeded date.
        EXPECT_EQ(Stored(h.tdb, 2024, 3, 8).due, "2024-04-11");
    }
}

// The "Seleccionar" command opens the prompt. Its third line in unfiltered order is 2024/3/8, so
// the form loads that key and shows it in "Actualiza".
TEST_F(DueDateTransaction, SelectTakesTheKeyFromThePrompt) {
    open(2024, 3, 8, [this](shell::FormBase* f) {
        // Choose the row of the prompt's third line (2024/3/8 with no filters).
        WhileWaiting(WGX00J0::kName, [](shell::FormBase* p) {
            Child<shell::Grid>(p, "ctrS16gs")->setActiveRow(2);
            Click(p, "BtnConfirmar");
        }, [this] { h.frame.routeCommand(QStringLiteral("Gx_select")); });  // the menu's "Seleccionar"
        EXPECT_EQ(key(f), "2024/3/8");
        EXPECT_EQ(dateBox(f)->text(), QStringLiteral("11/04/2024"));
        EXPECT_EQ(h.panel(1), QStringLiteral("Actualiza"));

        // Closed without a choice: 0, 0, 0, so the first row of the table.
        WhileWaiting(WGX00J0::kName, [](shell::FormBase* p) {
            Child<shell::Grid>(p, "ctrS16gs")->setActiveRow(4);
            Click(p, "BtnCerrar");
        }, [f] { f->GXMoveMnu(shell::kMoveSelect); });
        // Closing the prompt returns 0/0/0, and the form then stands on the table's first row.
        EXPECT_EQ(key(f), "2023/12/8");
        Click(f, "Cancelar");
    });
}

// After the insert, GXObjDsp leaves its by-reference key as given.
TEST(DueDateTransactionEmpty, EmptyTableInserts) {
    FormHarness h;
    WhileWaiting(TVENAGENTE::kName, [&h](shell::FormBase* f) {
        auto* date = Child<shell::DateBox>(f, "edtGXA165");
        SendFocus(date, QEvent::FocusIn);
        EXPECT_EQ(h.panel(1), QStringLiteral("Inserta"));
        date->setText(QStringLiteral("10/02/2026"));
        Click(f, "Grabo");
    }, [] {
        int y = 2026, m = 1, d = 8;
        TVENAGENTE::GXObjDsp(y, m, d);
        EXPECT_EQ(y, 2026);
        EXPECT_EQ(m, 1);
        EXPECT_EQ(d, 8);
    });
    EXPECT_EQ(Stored(h.tdb, 2026, 1, 8).due, "2026-02-10");
}

// On an empty table every move leaves the form in "Inserta" with empty date and description boxes.
// After Cancelar no object is left open.
TEST(DueDateTransactionEmpty, MovesOnAnEmptyTableShowEmptyFieldsInInsert) {
    FormHarness h;
    WhileWaiting(TVENAGENTE::kName, [&h](shell::FormBase* f) {
        for (int code : {shell::kMoveNext, shell::kMovePrev, shell::kMoveFirst, shell::kMoveLast}) {
            f->GXMoveMnu(code);
            EXPECT_EQ(h.panel(1), QStringLiteral("Inserta")) << code;
            EXPECT_EQ(Child<QLineEdit>(f, "edtGXA165")->text(), QString()) << code;
            EXPECT_EQ(Child<QLineEdit>(f, "edtGXA167")->text(), QString()) << code;
        }
        Click(f, "Cancelar");
    }, [] {
        int y = 2026, m = 1, d = 8;
        TVENAGENTE::GXObjDsp(y, m, d);
    });
    EXPECT_EQ(h.env.openObjects(), 0);
}

// ---- WGX00J0 ------------------------------------------------------------------------------

struct PromptCase {
    // The name shows in test names. The other texts are typed into the prompt's five filter boxes,
    // and an empty text leaves that filter open.
    const char* name;
    const char* year;
    const char* month;
    const char* group;
    const char* date;
    const char* desc;
    std::vector<std::string> keys;  // "year/month/group" of the listed rows, in order
};

// Test names and failure reports show the case by its name.
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class PromptFilters : public ::testing::TestWithParam<PromptCase> {};

// The key starts at 7/7/7. Closing without a choice writes zeros, so the final checks prove
// BtnCerrar clears it.
TEST_P(PromptFilters, ListsTheRowsAtLeastTheFilters) {
    const auto& c = GetParam();
    FormHarness h;
    SeedDueDates(h.tdb);
    std::vector<std::string> listed;
    int y = 7, m = 7, d = 7;
    WhileWaiting(WGX00J0::kName, [&](shell::FormBase* p) {
        const std::pair<const char*, const char*> boxes[] = {{"edtGXVC163", c.year}, {"edtGXVC164", c.month},
                                                              {"edtGXVC166", c.group}, {"edtGXVC165", c.date},
                                                              {"edtGXVC167", c.desc}};
        for (auto [name, text] : boxes)
            TypeAndLeave(Child<QLineEdit>(p, name), QString::fromUtf8(text));
        Click(p, "BtnRenovar");
        auto* grid = Child<shell::Grid>(p, "ctrS16gs");
        for (const auto& row : GridTexts(grid))
            listed.push_back(row[0] + "/" + row[1] + "/" + row[2]);
        Click(p, "BtnCerrar");
    }, [&] { WGX00J0::GXObjDsp(y, m, d); });
    EXPECT_EQ(listed, c.keys);
    EXPECT_EQ(y, 0);  // closed without a choice
    EXPECT_EQ(m, 0);
    EXPECT_EQ(d, 0);
}

// Year and month act as lower bounds each on its own, so 2025/4/9 passes 2024 and 3 while 2025/1/9
// fails the month. The date case drops the empty-date row. In the description, "_" stands for one
// character and "%" for any run.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromptFilters,
    ::testing::Values(
        PromptCase{"None", "", "", "", "", "",
                   {"2023/12/8", "2024/2/9", "2024/3/8", "2024/3/9", "2024/3/10", "2024/4/9", "2025/1/9", "2025/4/9"}},
        PromptCase{"Year_and_month", "2024", "3", "", "", "",
                   {"2024/3/8", "2024/3/9", "2024/3/10", "2024/4/9", "2025/4/9"}},
        PromptCase{"Group_at_least", "", "", "9", "", "",
                   {"2024/2/9", "2024/3/9", "2024/3/10", "2024/4/9", "2025/1/9", "2025/4/9"}},
        PromptCase{"Date_at_least", "", "", "", "12/04/2024", "", {"2024/3/9", "2024/3/10", "2025/1/9", "2025/4/9"}},
        PromptCase{"Description_contains", "", "", "", "", "ABRIL", {"2024/4/9", "2025/4/9"}},
        PromptCase{"Description_wildcards", "", "", "", "", "M_RZO%2024", {"2024/3/8", "2024/3/9", "2024/3/10"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Row 3 is selected, then the year filter changes. Confirm reloads first and returns the first row
// of the new list, 2025/1/9, instead of the selected row.
TEST(Prompt, ConfirmAppliesAChangedFilterFirst) {
    FormHarness h;
    SeedDueDates(h.tdb);
    int y = 0, m = 0, d = 0;
    WhileWaiting(WGX00J0::kName, [](shell::FormBase* p) {
        auto* grid = Child<shell::Grid>(p, "ctrS16gs");
        grid->setActiveRow(3);
        TypeAndLeave(Child<QLineEdit>(p, "edtGXVC163"), QStringLiteral("2025"));
        Click(p, "BtnConfirmar");  // reloads with the new filter: its first row is chosen
    }, [&] { WGX00J0::GXObjDsp(y, m, d); });
    EXPECT_EQ(y, 2025);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 9);
}

// A date filter that is no date is refused; neither the list nor the choice goes on until it is
// mended.
TEST(Prompt, AnUnreadableDateFilterIsRefusedUntilMended) {
    FormHarness h;
    SeedDueDates(h.tdb);
    int y = 0, m = 0, d = 0;
    int rows = -1;
    WhileWaiting(WGX00J0::kName, [&](shell::FormBase* p) {
        auto* box = Child<QLineEdit>(p, "edtGXVC165");
        // Month 13 cannot be read. Leaving the box shows exactly one "Fecha inválida" under the
        // caption Gx00J0.
        TypeAndLeave(box, QStringLiteral("31/13/2024"));
        LetEventsEnd();
        ASSERT_EQ(h.dialogs().shown().size(), 1u);
        EXPECT_EQ(h.dialogs().shown()[0].text, "Fecha inválida");
        EXPECT_EQ(h.dialogs().shown()[0].caption, "Gx00J0");
        // Refresh and the frame's standard confirm action each repeat the single message. The
        // prompt stays loaded and the bad text stays in the box.
        for (const auto& ask : std::vector<std::function<void()>>{
                 [p] { Click(p, "BtnRenovar"); },
                 [&h] { shell::GXStdAction(h.frame, QStringLiteral("Gx_confirm")); }}) {
            h.dialogs().clear();
            ask();
            LetEventsEnd();
            EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{"Fecha inválida"});
            EXPECT_FALSE(p->isUnloaded());
            EXPECT_EQ(box->text(), QStringLiteral("31/13/2024"));
        }
        // Clearing the box lifts the date filter, and the refresh lists all eight seeded rows.
        box->setText(QString());
        Click(p, "BtnRenovar");
        rows = Child<shell::Grid>(p, "ctrS16gs")->model().rowCount();
        // The menu's confirm, delivered as the frame does: the focused row as listed, the first.
        p->runEvent([p] { p->GXMoveMnu(shell::kMoveConfirm); });
    }, [&] { WGX00J0::GXObjDsp(y, m, d); });
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(y, 2023);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 8);
}

// Return in the grid only moves focus to BtnConfirmar. Space there chooses the active row, index
// 2, which is 2024/3/8.
TEST(Prompt, EnterInTheGridMovesToConfirmWhosePressChoosesTheRow) {
    FormHarness h;
    SeedDueDates(h.tdb);
    int y = 0, m = 0, d = 0;
    WhileWaiting(WGX00J0::kName, [](shell::FormBase* p) {
        auto* grid = Child<shell::Grid>(p, "ctrS16gs");
        grid->setFocus();
        grid->setActiveRow(2);
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_EQ(p->focusWidget(), Child<QWidget>(p, "BtnConfirmar"));
        QTest::keyClick(p->focusWidget(), Qt::Key_Space);
    }, [&] { WGX00J0::GXObjDsp(y, m, d); });
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 8);
}

// With no rows, confirm writes zeros over the 5/5/5 the caller passed in.
TEST(Prompt, EmptyListConfirmsZeros) {
    FormHarness h;
    int y = 5, m = 5, d = 5;
    WhileWaiting(WGX00J0::kName, [](shell::FormBase* p) { Click(p, "BtnConfirmar"); },
                 [&] { WGX00J0::GXObjDsp(y, m, d); });
    EXPECT_EQ(y, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(d, 0);
}

}  // namespace
}  // namespace tarvi::test
