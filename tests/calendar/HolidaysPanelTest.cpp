/*
 * Exercises the holidays panel as a user drives it. Each test seeds four holidays, one of them
 * dated EmptyDate, opens the form through WFERIADOS::GXObjDsp and finds its grid and row-count box
 * by object name. The month and year filters take effect only when the grid gets focus, so
 * filter() ends by sending that focus event. The tests check date order, filtering, the tab chain,
 * refresh after an import and closing with the cancel button.
 */
#include "CalendarTestSupport.h"
#include "support/FormTestSupport.h"
#include "calendar/ui/WFERIADOS.h"
#include "shell/Boxes.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace tarvi::test {
namespace {

using calendar::WFERIADOS;
using Rows = std::vector<std::vector<std::string>>;

class HolidaysPanel : public ::testing::Test {
protected:
    // The EmptyDate row is there so the tests can check that a dateless holiday is listed first
    // with a blank date cell and that a month filter drops it. If the form fails to load,
    // ASSERT_NE in SetUp ends the test before any Child lookup uses a null form.
    void SetUp() override {
        AddHoliday(h.tdb, Date(2024, 12, 25), "NAVIDAD");
        AddHoliday(h.tdb, Date(2023, 12, 8), "INMACULADA CONCEPCION");
        AddHoliday(h.tdb, Date(2024, 5, 1), "DIA DEL TRABAJADOR");
        AddHoliday(h.tdb, EmptyDate, "FECHA IMPOSIBLE");
        WFERIADOS::GXObjDsp();
        form = shell::FormBase::loaded(WFERIADOS::kName);
        ASSERT_NE(form, nullptr);
        grid = Child<shell::Grid>(form, "ctrS4gs");
        count = Child<QLineEdit>(form, "edtGXVXson");
    }
    // Each box is typed into and left so its value is committed before the grid focus applies
    // both. An empty string clears that filter, which is how the table in FiltersByMonthAndYear
    // tests one filter alone.
    void filter(const char* month, const char* year) {
        TypeAndLeave(Child<QLineEdit>(form, "edtGXVXmes"), QString::fromLatin1(month));
        TypeAndLeave(Child<QLineEdit>(form, "edtGXVXano"), QString::fromLatin1(year));
        SendFocus(grid, QEvent::FocusIn);  // the grid taking the focus applies the filters
    }
    // h owns the test database (tdb) and the frame. form, grid and count only point into the form
    // that h has loaded.
    FormHarness h;
    shell::FormBase* form = nullptr;
    shell::Grid* grid = nullptr;
    QLineEdit* count = nullptr;
};

TEST_F(HolidaysPanel, ListsEveryDayInDateOrder) {
    // In Fatal mode any model-consistency breach during the F5 reload fails the test at once
    // instead of only being logged.
    QAbstractItemModelTester tester(&grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTest::keyClick(form, Qt::Key_F5);  // a reload under the tester's eye
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Días No Laborables"));
    // Rows come out by date, not in the order they were seeded: the EmptyDate row first with a
    // blank cell, then 2023 before 2024.
    EXPECT_EQ(GridTexts(grid), (Rows{{"", "FECHA IMPOSIBLE"},
                                     {"08/12/2023", "INMACULADA CONCEPCION"},
                                     {"01/05/2024", "DIA DEL TRABAJADOR"},
                                     {"25/12/2024", "NAVIDAD"}}));
    EXPECT_EQ(count->text(), QStringLiteral("4"));
    // A second opening while it is open does nothing.
    WFERIADOS::GXObjDsp();
    // A second GXObjDsp call leaves only one loaded form.
    EXPECT_EQ(shell::FormBase::allLoaded().size(), 1u);
}

TEST_F(HolidaysPanel, FiltersByMonthAndYear) {
    struct Case {
        const char* month;
        const char* year;
        Rows rows;
    };
    // Filters combine. "12" with "2024" keeps only NAVIDAD, a month of 13 matches nothing, and an
    // empty text leaves that part unfiltered.
    const Case cases[] = {
        {"12", "", {{"08/12/2023", "INMACULADA CONCEPCION"}, {"25/12/2024", "NAVIDAD"}}},
        {"", "2024", {{"01/05/2024", "DIA DEL TRABAJADOR"}, {"25/12/2024", "NAVIDAD"}}},
        {"12", "2024", {{"25/12/2024", "NAVIDAD"}}},
        {"13", "2024", {}},
        // A row without a date has no month: a month filter of 1 does not list it.
        {"1", "", {}},
    };
    for (const auto& c : cases) {
        filter(c.month, c.year);
        EXPECT_EQ(GridTexts(grid), c.rows) << c.month << "/" << c.year;
        // The count box must match the grid row count for every filter, including zero rows.
        EXPECT_EQ(count->text().toInt(), static_cast<int>(c.rows.size())) << c.month << "/" << c.year;
    }
}

TEST_F(HolidaysPanel, TabGoesFromTheFiltersToTheListAndThenToTheButtons) {
    // Starting from the year box, four Tab presses pass through the grid and then the three
    // buttons, in this order.
    EXPECT_EQ(TabChain(Child<QLineEdit>(form, "edtGXVXano"), 4),
              (std::vector<std::string>{"ctrS4gs", "Btnactualizar", "Btn_refresh", "Btn_cancel"}));
}

TEST_F(HolidaysPanel, ImportShowsNewDaysAtOnce) {
    h.dialogs().nextFile(TARVI_FIXTURES "/calendar/feriados.txt");
    // The fixture adds 09/07/2024 and 01/01/2025 to the four seeded rows. The grid shows the six
    // rows without a manual reload, and the active row goes back to the top.
    h.frame.routeCommand(QString::fromLatin1(WFERIADOS::kImportCommand));
    EXPECT_EQ(h.dialogs().texts().at(0), "Proceso Terminado");
    EXPECT_EQ(grid->model().rowCount(), 6);  // 25/12/2024 was already there
    EXPECT_EQ(count->text(), QStringLiteral("6"));
    EXPECT_EQ(grid->activeRow(), 0);

    // The button runs the same import; a cancelled choice changes nothing.
    h.dialogs().clear();
    Click(form, "Btnactualizar");
    // With no file queued, the chooser reports "Cancela" and the import runs no further, so the
    // grid keeps six rows.
    EXPECT_EQ(h.dialogs().texts(), std::vector<std::string>{"Cancela"});
    EXPECT_EQ(grid->model().rowCount(), 6);
}

TEST_F(HolidaysPanel, CancelButtonClosesThePanel) {
    Click(form, "Btn_cancel");
    // Closing unloads the form and releases every object the environment had opened for it.
    EXPECT_EQ(shell::FormBase::loaded(WFERIADOS::kName), nullptr);
    EXPECT_EQ(h.env.openObjects(), 0);
}

}  // namespace
}  // namespace tarvi::test
