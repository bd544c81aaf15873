/*
 * Lists the FERIADO rows in one grid under the month and year filters of MonthYearPanel, and
 * imports the non-working-day file through PIMPORTAFERIADOS. reloadGrids walks the whole table in
 * IFERIADO order. It keeps each row that passes every nonzero filter, and reports how many rows it
 * kept through setCount.
 */
#include "calendar/ui/WFERIADOS.h"

#include "calendar/ImportHolidays.h"
#include "calendar/ui/Columns.h"
#include "common/Format.h"
#include "db/Recordset.h"
#include "shell/Grid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarvi::calendar {

WFERIADOS::WFERIADOS()
    : MonthYearPanel(kName, QStringLiteral("WFeriados"), QStringLiteral("Días No Laborables"),
                     QStringLiteral("Importa datos para actualizar Días No Laborables")) {
    setDesignedSize(6600, 6300);

    ctrS4gs_ = new shell::Grid(QStringLiteral("ctrS4gs"), this);
    ctrS4gs_->setColumns({Column("FeriadoFecha", QStringLiteral("Fecha"), shell::GridColumn::Kind::Date, "", 90),
                          Column("FeriadoDesc", QStringLiteral("Descripción"), shell::GridColumn::Kind::Text, "", 330)});

    auto* layout = new QGridLayout(this);
    layout->addWidget(filtersBox(), 0, 0, 1, 2);
    layout->addWidget(ctrS4gs_, 1, 0);
    layout->addLayout(buttonColumn(), 1, 1);
    layout->addLayout(countRow(), 2, 0);

    addGrid(ctrS4gs_);
    watchGrid(ctrS4gs_);
    // No list sits above the filters here. Tab runs from the month and the year to the grid, then
    // to the three standard buttons.
    orderTabs({}, {ctrS4gs_});
}

void WFERIADOS::GXObjDsp() { shell::OpenForm<WFERIADOS>(); }

void WFERIADOS::runImport() { PIMPORTAFERIADOS(ctx()); }

void WFERIADOS::reloadGrids() {
    const int month = monthFilter();
    const int year = yearFilter();
    int count = 0;
    auto& model = ctrS4gs_->model();
    model.beginReload();
    db::Recordset holidays(db(), "FERIADO", "IFERIADO", db::Recordset::Mode::ReadOnly);
    // A recordset that does not open leaves the list empty and the count at 0.
    for (bool more = holidays.isOpen() && holidays.moveFirst(); more; more = holidays.moveNext()) {
        const Date day = holidays.date("FeriadoFecha");
        // A row without a date has neither month nor year: any filter leaves it out.
        const int dayYear = day.isEmpty() ? 0 : day.year();
        const int dayMonth = day.isEmpty() ? 0 : day.month();
        // With month 3 and year 0, a row dated in March of any year is kept. A row with an empty
        // date has month 0, so it is dropped by a month filter of 3 but listed when both filters
        // are 0.
        if ((year != 0 && dayYear != year) || (month != 0 && dayMonth != month))
            continue;
        model.appendRow({day, TrimRight(holidays.text("FeriadoDesc"))});
        ++count;
    }
    model.endReload();
    // The count covers only the rows that passed the filters, not every row of the table.
    setCount(count);
}

}  // namespace tarvi::calendar
