#include "calendar/ui/WVENCIMIENTOS.h"

#include "calendar/DayGroups.h"
#include "calendar/ImportDueDates.h"
#include "calendar/ui/Columns.h"
#include "calendar/ui/FilterValues.h"
#include "calendar/ui/TVENAGENTE.h"
#include "common/Format.h"
#include "db/Recordset.h"
#include "shell/Boxes.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

namespace tarvi::calendar {

using shell::GridColumn;

WVENCIMIENTOS::WVENCIMIENTOS() : FormBase(QString::fromLatin1(kName), QStringLiteral("WVencimientos")) {
    setWindowTitle(QStringLiteral("Vencimientos"));
    setDesignedSize(7800, 6900);

    ctrS23gs_ = new shell::Grid(QStringLiteral("ctrS23gs"), this);
    ctrS23gs_->setColumns({Column("MaeNombre", QStringLiteral("Nombre")),
                           Column("MaeAgente", QStringLiteral("Agente")),
                           Column("MaeDia", QStringLiteral("Dia Venc"), GridColumn::Kind::Integer, "#0;-0")});
    ctrS23gs_->setColumnHidden(1, true);
    ctrS23gs_->setColumnHidden(2, true);
    ctrS23gs_->horizontalHeader()->setStretchLastSection(true);
    ctrS23gs_->setMaximumHeight(ctrS23gs_->verticalHeader()->defaultSectionSize() * 3 +
                                ctrS23gs_->horizontalHeader()->sizeHint().height());

    edtGXVXmes_ = new shell::NumberBox(QStringLiteral("edtGXVXmes"), 2, 0, "#0;-0", this);
    edtGXVXano_ = new shell::NumberBox(QStringLiteral("edtGXVXano"), 4, 0, "###0;-##0", this);
    ctrS8gs_ = new shell::Grid(QStringLiteral("ctrS8gs"), this);
    ctrS8gs_->setColumns({Column("VenFecha", QStringLiteral("Fecha Venc."), GridColumn::Kind::Date, "", 125),
                          Column("VenDesc", QStringLiteral("Periodo"), GridColumn::Kind::Text, "", 225),
                          Column("VenAno", QStringLiteral("Año"), GridColumn::Kind::Integer, "###0;-##0", 55),
                          Column("VenMes", QStringLiteral("Mes"), GridColumn::Kind::Integer, "#0;-0", 50),
                          Column("VenDia", QStringLiteral("Dia"), GridColumn::Kind::Integer, "#0;-0", 45)});
    edtGXVXson_ = new shell::NumberBox(QStringLiteral("edtGXVXson"), 4, 0, "###0;-##0", this);
    edtGXVXson_->setReadOnly(true);
    edtGXVXson_->setFocusPolicy(Qt::NoFocus);

    auto makeButton = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnModificar_ = makeButton("Btn_modificar", "Modificar");
    btnActualizar_ = makeButton("Btnactualizar", "Importar");
    btnRefresh_ = makeButton("Btn_refresh", "Refrescar");
    btnCancel_ = makeButton("Btn_cancel", "Cancelar");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Agente"), this), 0, 0);
    layout->addWidget(ctrS23gs_, 1, 0);
    auto* filters = new QGroupBox(QStringLiteral("Filtrar por"), this);
    auto* fl = new QGridLayout(filters);
    fl->addWidget(new QLabel(QStringLiteral("Mes"), filters), 0, 0);
    fl->addWidget(edtGXVXmes_, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Año"), filters), 0, 2);
    fl->addWidget(edtGXVXano_, 0, 3);
    layout->addWidget(filters, 2, 0);
    layout->addWidget(ctrS8gs_, 3, 0);
    auto* countRow = new QHBoxLayout;
    countRow->addStretch();
    countRow->addWidget(new QLabel(QStringLiteral("Cantidad"), this));
    countRow->addWidget(edtGXVXson_);
    layout->addLayout(countRow, 4, 0);
    auto* buttons = new QVBoxLayout;
    for (auto* b : {btnModificar_, btnActualizar_, btnRefresh_, btnCancel_})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 1, 3, 1);

    addGrid(ctrS23gs_);
    addGrid(ctrS8gs_);
    addFilterBox(edtGXVXmes_, &monthFilter_);
    addFilterBox(edtGXVXano_, &yearFilter_);
    ctrS23gs_->installEventFilter(this);
    ctrS8gs_->installEventFilter(this);
    setEscapeButton(btnCancel_);
    connect(ctrS23gs_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { agentRowChanged(); });

    onClick(btnModificar_, [this] { modifyDueDate(); });
    onClick(btnActualizar_, [this] { importDueDates(); });
    onClick(btnRefresh_, [this] {
        askRefresh(true);
        refresh();
    });
    onClick(btnCancel_, [this] { askClose(); });
}

void WVENCIMIENTOS::GXObjDsp() { shell::OpenForm<WVENCIMIENTOS>(); }

std::vector<std::pair<QString, QString>> WVENCIMIENTOS::ownMenuItems() const {
    return {{QStringLiteral("Actualizar"), QString::fromLatin1(kImportCommand)},
            {QStringLiteral("Modificar"), QString::fromLatin1(kModifyCommand)}};
}

bool WVENCIMIENTOS::ownCommand(const QString& id) {
    if (id == QLatin1String(kImportCommand)) {
        runEvent([this] { importDueDates(); });
        return true;
    }
    if (id == QLatin1String(kModifyCommand)) {
        runEvent([this] { modifyDueDate(); });
        return true;
    }
    return false;
}

void WVENCIMIENTOS::gx_Init_all() {
    monthFilter_.clear();
    yearFilter_.clear();
    dayGroup_ = 0;
    count_ = 0;
}

void WVENCIMIENTOS::loadPictures() {
    shell::SetButtonPicture(btnModificar_, QStringLiteral(".\\Modificar2.jpg"));
    shell::SetButtonPicture(btnActualizar_, QStringLiteral(".\\Importar.jpg"));
    shell::SetButtonPicture(btnRefresh_, QStringLiteral(".\\Refrescar1.jpg"));
    shell::SetButtonPicture(btnCancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void WVENCIMIENTOS::startEvent() {
    btnModificar_->setToolTip(QStringLiteral("Modificar Vencimiento"));
    btnActualizar_->setToolTip(QStringLiteral("Importa datos para actualizar vencimientos"));
    btnRefresh_->setToolTip(QStringLiteral("Actualizar Datos"));
    btnCancel_->setToolTip(QStringLiteral("Cancel"));
    // The groups are rewritten before the lists load, so each agent shows the group it has now.
    // The rewrite lets no window message run, so nothing else of the panel can interleave.
    PCAMBIADIA(ctx());
}

void WVENCIMIENTOS::importDueDates() {
    callForm([this] { PIMPORTAVENC(ctx()); }, /*keepPosition=*/false);
    ctrS23gs_->setActiveRow(0);
}

void WVENCIMIENTOS::modifyDueDate() {
    const int row = ctrS8gs_->activeRow();
    if (row < 0)
        return;  // an empty list has no due date to change
    int year = static_cast<int>(ctrS8gs_->activeInteger("VenAno"));
    int month = static_cast<int>(ctrS8gs_->activeInteger("VenMes"));
    int group = static_cast<int>(ctrS8gs_->activeInteger("VenDia"));
    callForm([&] { TVENAGENTE::GXObjDsp(year, month, group); }, /*keepPosition=*/true);
}

void WVENCIMIENTOS::reloadGrids() {
    reloadAgents();
    reloadDueDates();
}

void WVENCIMIENTOS::reloadAgents() {
    reloadingAgents_ = true;
    auto& model = ctrS23gs_->model();
    model.beginReload();
    db::Recordset agents(db(), "MAESTRO", "IMAESTRO", db::Recordset::Mode::ReadOnly);
    for (bool more = agents.isOpen() && agents.moveFirst(); more; more = agents.moveNext())
        model.appendRow({TrimRight(agents.text("MaeNombre")), TrimRight(agents.text("MaeAgente")),
                         agents.integer("MaeDia")});
    model.endReload();
    reloadingAgents_ = false;
    dayGroup_ = ctrS23gs_->activeRow() >= 0 ? static_cast<int>(ctrS23gs_->activeInteger("MaeDia")) : 0;
}

void WVENCIMIENTOS::reloadDueDates() {
    const int month = FilterNumber(monthFilter_, 2);
    const int year = FilterNumber(yearFilter_, 4);
    count_ = 0;
    auto& model = ctrS8gs_->model();
    model.beginReload();
    db::Recordset dues(db(), "VENAGENTE", "IVENAGENTE", db::Recordset::Mode::ReadOnly);
    for (bool more = dues.isOpen() && dues.moveFirst(); more; more = dues.moveNext()) {
        const std::int64_t venAno = dues.integer("VenAno");
        const std::int64_t venMes = dues.integer("VenMes");
        const std::int64_t venDia = dues.integer("VenDia");
        if (venDia != dayGroup_ || (year != 0 && venAno != year) || (month != 0 && venMes != month))
            continue;
        model.appendRow({dues.date("VenFecha"), TrimRight(dues.text("VenDesc")), venAno, venMes, venDia});
        ++count_;
    }
    model.endReload();
    edtGXVXson_->setIntValue(count_);
}

void WVENCIMIENTOS::agentRowChanged() {
    if (reloadingAgents_ || isLoading() || isUnloaded())
        return;
    const int group = ctrS23gs_->activeRow() >= 0 ? static_cast<int>(ctrS23gs_->activeInteger("MaeDia")) : 0;
    dayGroup_ = group;
    reloadDueDates();
}

void WVENCIMIENTOS::display() { edtGXVXson_->setIntValue(count_); }

bool WVENCIMIENTOS::eventFilter(QObject* watched, QEvent* event) {
    // A grid taking the focus applies a filter that was changed meanwhile.
    if ((watched == ctrS8gs_ || watched == ctrS23gs_) && event->type() == QEvent::FocusIn && !isLoading() &&
        !isUnloaded())
        refresh();
    return FormBase::eventFilter(watched, event);
}

}  // namespace tarvi::calendar
