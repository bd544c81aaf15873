#include "calendar/ui/WFERIADOS.h"

#include "calendar/ImportHolidays.h"
#include "calendar/ui/Columns.h"
#include "calendar/ui/FilterValues.h"
#include "common/Format.h"
#include "db/Recordset.h"
#include "shell/Boxes.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tarvi::calendar {

WFERIADOS::WFERIADOS() : FormBase(QString::fromLatin1(kName), QStringLiteral("WFeriados")) {
    setWindowTitle(QStringLiteral("Días No Laborables"));
    setDesignedSize(6600, 6300);

    edtGXVXmes_ = new shell::NumberBox(QStringLiteral("edtGXVXmes"), 2, 0, "#0;-0", this);
    edtGXVXano_ = new shell::NumberBox(QStringLiteral("edtGXVXano"), 4, 0, "###0;-##0", this);
    ctrS4gs_ = new shell::Grid(QStringLiteral("ctrS4gs"), this);
    ctrS4gs_->setColumns({Column("FeriadoFecha", QStringLiteral("Fecha"), shell::GridColumn::Kind::Date, "", 90),
                          Column("FeriadoDesc", QStringLiteral("Descripción"), shell::GridColumn::Kind::Text, "", 330)});
    edtGXVXson_ = new shell::NumberBox(QStringLiteral("edtGXVXson"), 4, 0, "###0;-##0", this);
    edtGXVXson_->setReadOnly(true);
    edtGXVXson_->setFocusPolicy(Qt::NoFocus);
    btnActualizar_ = new QPushButton(QStringLiteral("Importar"), this);
    btnActualizar_->setObjectName(QStringLiteral("Btnactualizar"));
    btnRefresh_ = new QPushButton(QStringLiteral("Refrescar"), this);
    btnRefresh_->setObjectName(QStringLiteral("Btn_refresh"));
    btnCancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel_->setObjectName(QStringLiteral("Btn_cancel"));

    auto* filters = new QGroupBox(QStringLiteral("Filtrar por"), this);
    auto* fl = new QGridLayout(filters);
    fl->addWidget(new QLabel(QStringLiteral("Mes"), filters), 0, 0);
    fl->addWidget(edtGXVXmes_, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Año"), filters), 0, 2);
    fl->addWidget(edtGXVXano_, 0, 3);

    auto* layout = new QGridLayout(this);
    layout->addWidget(filters, 0, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnActualizar_);
    buttons->addWidget(btnRefresh_);
    buttons->addWidget(btnCancel_);
    buttons->addStretch();
    layout->addWidget(ctrS4gs_, 1, 0);
    layout->addLayout(buttons, 1, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addStretch();
    countRow->addWidget(new QLabel(QStringLiteral("Cantidad"), this));
    countRow->addWidget(edtGXVXson_);
    layout->addLayout(countRow, 2, 0);

    addGrid(ctrS4gs_);
    addFilterBox(edtGXVXmes_, &monthFilter_);
    addFilterBox(edtGXVXano_, &yearFilter_);
    ctrS4gs_->installEventFilter(this);
    setEscapeButton(btnCancel_);

    onClick(btnActualizar_, [this] { importHolidays(); });
    onClick(btnRefresh_, [this] {
        askRefresh(true);
        refresh();
    });
    onClick(btnCancel_, [this] { askClose(); });
}

void WFERIADOS::GXObjDsp() { shell::OpenForm<WFERIADOS>(); }

std::vector<std::pair<QString, QString>> WFERIADOS::ownMenuItems() const {
    return {{QStringLiteral("Actualizar"), QString::fromLatin1(kImportCommand)}};
}

bool WFERIADOS::ownCommand(const QString& id) {
    if (id != QLatin1String(kImportCommand))
        return false;
    runEvent([this] { importHolidays(); });
    return true;
}

void WFERIADOS::gx_Init_all() {
    monthFilter_.clear();
    yearFilter_.clear();
    count_ = 0;
}

void WFERIADOS::loadPictures() {
    shell::SetButtonPicture(btnActualizar_, QStringLiteral(".\\Importar.jpg"));
    shell::SetButtonPicture(btnRefresh_, QStringLiteral(".\\Refrescar1.jpg"));
    shell::SetButtonPicture(btnCancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void WFERIADOS::startEvent() {
    btnActualizar_->setToolTip(QStringLiteral("Importa datos para actualizar Días No Laborables"));
    btnRefresh_->setToolTip(QStringLiteral("Actualizar Datos"));
    btnCancel_->setToolTip(QStringLiteral("Cancel"));
}

void WFERIADOS::importHolidays() {
    callForm([this] { PIMPORTAFERIADOS(ctx()); }, /*keepPosition=*/false);
    ctrS4gs_->setActiveRow(0);
}

void WFERIADOS::beforeLoad() { count_ = 0; }

void WFERIADOS::reloadGrids() {
    const int month = FilterNumber(monthFilter_, 2);
    const int year = FilterNumber(yearFilter_, 4);
    auto& model = ctrS4gs_->model();
    model.beginReload();
    db::Recordset holidays(db(), "FERIADO", "IFERIADO", db::Recordset::Mode::ReadOnly);
    for (bool more = holidays.isOpen() && holidays.moveFirst(); more; more = holidays.moveNext()) {
        const Date day = holidays.date("FeriadoFecha");
        if ((year != 0 && day.year() != year) || (month != 0 && day.month() != month))
            continue;
        model.appendRow({day, TrimRight(holidays.text("FeriadoDesc"))});
        ++count_;
    }
    model.endReload();
}

void WFERIADOS::display() { edtGXVXson_->setIntValue(count_); }

bool WFERIADOS::eventFilter(QObject* watched, QEvent* event) {
    // The grid taking the focus applies a filter that was changed meanwhile.
    if (watched == ctrS4gs_ && event->type() == QEvent::FocusIn && !isLoading() && !isUnloaded())
        refresh();
    return FormBase::eventFilter(watched, event);
}

}  // namespace tarvi::calendar
