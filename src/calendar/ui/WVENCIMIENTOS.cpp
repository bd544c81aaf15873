/*
 * Shows an agents grid from MAESTRO on top, the month and year filters, and below them the
 * VENAGENTE rows of the selected agent's day group. The agent's MaeDia value picks the group.
 * dayGroup_ carries it from reloadAgents or agentRowChanged into reloadDueDates. startEvent
 * rewrites the groups with PCAMBIADIA before the lists load. Modificar opens TVENAGENTE on the
 * focused due date and keeps the grid positions. The import runs PIMPORTAVENC.
 */
#include "calendar/ui/WVENCIMIENTOS.h"

#include "calendar/DayGroups.h"
#include "calendar/ImportDueDates.h"
#include "calendar/ui/Columns.h"
#include "shell/FormParts.h"
#include "calendar/ui/TVENAGENTE.h"
#include "common/Format.h"
#include "db/Recordset.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::calendar {

using shell::MakeButton;

using shell::GridColumn;

WVENCIMIENTOS::WVENCIMIENTOS()
    : MonthYearPanel(kName, QStringLiteral("WVencimientos"), QStringLiteral("Vencimientos"),
                     QStringLiteral("Importa datos para actualizar vencimientos")) {
    setDesignedSize(7800, 6900);

    ctrS23gs_ = new shell::Grid(QStringLiteral("ctrS23gs"), this);
    ctrS23gs_->setColumns({Column("MaeNombre", QStringLiteral("Nombre")),
                           Column("MaeAgente", QStringLiteral("Agente")),
                           Column("MaeDia", QStringLiteral("Dia Venc"), GridColumn::Kind::Integer, "#0;-0")});
    // Only the name column is shown. The agent code and MaeDia stay in the model, so
    // activeInteger("MaeDia") can still read the group.
    ctrS23gs_->setColumnHidden(1, true);
    ctrS23gs_->setColumnHidden(2, true);
    ctrS23gs_->horizontalHeader()->setStretchLastSection(true);
    // The grid is capped at three rows plus the header. For example, 30-pixel rows and a 25-pixel
    // header give at most 115 pixels.
    ctrS23gs_->setMaximumHeight(ctrS23gs_->verticalHeader()->defaultSectionSize() * 3 +
                                ctrS23gs_->horizontalHeader()->sizeHint().height());

    ctrS8gs_ = new shell::Grid(QStringLiteral("ctrS8gs"), this);
    ctrS8gs_->setColumns({Column("VenFecha", QStringLiteral("Fecha Venc."), GridColumn::Kind::Date, "", 125),
                          Column("VenDesc", QStringLiteral("Periodo"), GridColumn::Kind::Text, "", 225),
                          Column("VenAno", QStringLiteral("Año"), GridColumn::Kind::Integer, "###0;-##0", 55),
                          Column("VenMes", QStringLiteral("Mes"), GridColumn::Kind::Integer, "#0;-0", 50),
                          Column("VenDia", QStringLiteral("Dia"), GridColumn::Kind::Integer, "#0;-0", 45)});
    btnModificar_ = MakeButton(this, "Btn_modificar", QStringLiteral("Modificar"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Agente"), this), 0, 0);
    layout->addWidget(ctrS23gs_, 1, 0);
    layout->addWidget(filtersBox(), 2, 0);
    layout->addWidget(ctrS8gs_, 3, 0);
    layout->addLayout(countRow(), 4, 0);
    // The button column spans rows 1 to 3, from the agents grid down to the due dates, with
    // Modificar above the standard three.
    layout->addLayout(buttonColumn({btnModificar_}), 1, 1, 3, 1);

    addGrid(ctrS23gs_);
    addGrid(ctrS8gs_);
    watchGrid(ctrS23gs_);
    watchGrid(ctrS8gs_);
    // Tab runs agents, month, year, due dates, Modificar, then the standard three buttons.
    orderTabs({ctrS23gs_}, {ctrS8gs_}, {btnModificar_});
    // A change of the current agent reloads the due dates through agentRowChanged. That method
    // ignores changes made while the agents grid itself is being rebuilt.
    connect(ctrS23gs_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { agentRowChanged(); });
    onClick(btnModificar_, [this] { modifyDueDate(); });
}

void WVENCIMIENTOS::GXObjDsp() { shell::OpenForm<WVENCIMIENTOS>(); }

std::vector<std::pair<QString, QString>> WVENCIMIENTOS::ownMenuItems() const {
    auto items = MonthYearPanel::ownMenuItems();
    // Modificar is added after the inherited Actualizar entry, so the import keeps its place in
    // the menu.
    items.emplace_back(QStringLiteral("Modificar"), QString::fromLatin1(kModifyCommand));
    return items;
}

bool WVENCIMIENTOS::ownCommand(const QString& id) {
    if (id == QLatin1String(kModifyCommand)) {
        runEvent([this] { modifyDueDate(); });
        return true;
    }
    // Any other id goes to the base panel, which answers the import command and returns false for
    // the rest.
    return MonthYearPanel::ownCommand(id);
}

void WVENCIMIENTOS::gx_Init_all() {
    MonthYearPanel::gx_Init_all();
    // The day group goes back to 0 together with the inherited filters and count.
    dayGroup_ = 0;
}

void WVENCIMIENTOS::loadPictures() {
    MonthYearPanel::loadPictures();
    shell::SetButtonPicture(btnModificar_, QStringLiteral(".\\Modificar2.jpg"));
}

void WVENCIMIENTOS::startEvent() {
    MonthYearPanel::startEvent();
    btnModificar_->setToolTip(QStringLiteral("Modificar Vencimiento"));
    // The groups are rewritten before the lists load, so each agent shows the group it has now.
    // The rewrite lets no window message run, so nothing else of the panel can interleave.
    PCAMBIADIA(ctx());
}

void WVENCIMIENTOS::runImport() { PIMPORTAVENC(ctx()); }

void WVENCIMIENTOS::modifyDueDate() {
    if (ctrS8gs_->activeRow() < 0)
        return;  // an empty list has no due date to change
    int year = static_cast<int>(ctrS8gs_->activeInteger("VenAno"));
    int month = static_cast<int>(ctrS8gs_->activeInteger("VenMes"));
    int group = static_cast<int>(ctrS8gs_->activeInteger("VenDia"));
    // The key is copied out of the grid into locals because TVENAGENTE::GXObjDsp takes references.
    // It gives them back unchanged, so they are not read afterwards.
    callForm([&] { TVENAGENTE::GXObjDsp(year, month, group); }, /*keepPosition=*/true);
}

void WVENCIMIENTOS::reloadGrids() {
    // When the positions are kept, the agents grid goes back to its row afterwards, and that
    // change of row reloads the due dates of that agent's group.
    reloadAgents();
    reloadDueDates();
}

void WVENCIMIENTOS::reloadAgents() {
    // The flag stays set while the model is rebuilt, so row changes raised by the rebuild do not
    // reload the due dates from a half-built agents list.
    reloadingAgents_ = true;
    auto& model = ctrS23gs_->model();
    model.beginReload();
    db::Recordset agents(db(), "MAESTRO", "IMAESTRO", db::Recordset::Mode::ReadOnly);
    for (bool more = agents.isOpen() && agents.moveFirst(); more; more = agents.moveNext())
        model.appendRow({TrimRight(agents.text("MaeNombre")), TrimRight(agents.text("MaeAgente")),
                         agents.integer("MaeDia")});
    model.endReload();
    reloadingAgents_ = false;
    // After the rebuild, the group comes from the active agent, or is 0 when the list is empty.
    // With group 0, only VENAGENTE rows whose VenDia is 0 pass.
    dayGroup_ = ctrS23gs_->activeRow() >= 0 ? static_cast<int>(ctrS23gs_->activeInteger("MaeDia")) : 0;
}

void WVENCIMIENTOS::reloadDueDates() {
    const int month = monthFilter();
    const int year = yearFilter();
    int count = 0;
    auto& model = ctrS8gs_->model();
    model.beginReload();
    db::Recordset dues(db(), "VENAGENTE", "IVENAGENTE", db::Recordset::Mode::ReadOnly);
    for (bool more = dues.isOpen() && dues.moveFirst(); more; more = dues.moveNext()) {
        const std::int64_t venAno = dues.integer("VenAno");
        const std::int64_t venMes = dues.integer("VenMes");
        const std::int64_t venDia = dues.integer("VenDia");
        // With dayGroup_ 10, year 0 and month 4, rows of group 10 in month 4 of any year are
        // listed. A row of group 5 is always dropped.
        if (venDia != dayGroup_ || (year != 0 && venAno != year) || (month != 0 && venMes != month))
            continue;
        model.appendRow({dues.date("VenFecha"), TrimRight(dues.text("VenDesc")), venAno, venMes, venDia});
        ++count;
    }
    model.endReload();
    // The count reflects only the selected group under the current filters.
    setCount(count);
}

void WVENCIMIENTOS::agentRowChanged() {
    // Row changes are ignored while reloading, loading or unloaded. In those cases reloadGrids
    // reads the group itself in reloadAgents.
    if (reloadingAgents_ || isLoading() || isUnloaded())
        return;
    dayGroup_ = ctrS23gs_->activeRow() >= 0 ? static_cast<int>(ctrS23gs_->activeInteger("MaeDia")) : 0;
    reloadDueDates();
}

}  // namespace tarvi::calendar
