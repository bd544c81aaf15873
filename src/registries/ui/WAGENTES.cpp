/*
 * Shows the agents list from MAESTRO, filtered by a contains-match on the name, with a count of
 * rows shown. Each button reads the active grid row into the row variables and hands them to
 * another form: WDATOS for new or modified agents, WELIMINAAGENTE for deletion, and the statements
 * panel entry. The keepListOnce_ flag ties workWithStatements to beforeLoad, reloadGrids and
 * resetRowVariables. While it is set, all three leave the count, grid and row variables alone, and
 * the active row is redrawn from the row variables afterwards. The grid's width is capped on every
 * resize so it stays beside the button column.
 */
#include "registries/ui/WAGENTES.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "registries/ui/RegistryWidgets.h"
#include "shell/Entries.h"
#include "registries/ui/WDATOS.h"
#include "registries/ui/WELIMINAAGENTE.h"
#include "shell/Boxes.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QGridLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvi::registries {

WAGENTES::WAGENTES() : FormBase(QString::fromLatin1(kName), QStringLiteral("Agentes")) {
    setWindowTitle(QStringLiteral("Agentes de Percepción"));
    setDesignedSize(10005, 4740);
    background_ = new BackgroundPicture(this);

    edtGXVMaenombre_ = new shell::UpperBox(QStringLiteral("edtGXVMaenombre"), this);
    edtGXVMaenombre_->setMaxLength(40);
    ctrS15gs_ = new shell::Grid(QStringLiteral("ctrS15gs"), this);
    using Kind = shell::GridColumn::Kind;
    // The column order here (agent, name, CUIT, role) is the order workWithStatements uses when it
    // writes columns 0 to 3 back.
    ctrS15gs_->setColumns({
        Column("MaeAgente", QStringLiteral("Agente"), Kind::Text, {}, 1170),
        Column("MaeNombre", QStringLiteral("Nombre"), Kind::Text, {}, 4320),
        Column("MaeCuit", QStringLiteral("Cuit"), Kind::Money, "##-########-0", 1485),
        Column("MaeTit_ads", QStringLiteral("Titular o Adscripto"), Kind::Text, {}, 1710),
    });
    // The count box only shows the number of listed rows and is never read back.
    edtGXVCantidad_ = new shell::NumberBox(QStringLiteral("edtGXVCantidad"), 5, 0, "####0", this);
    shell::ShowOnly(edtGXVCantidad_);

    Btn_nuevo_ = MakeButton(this, "Btn_nuevo", QStringLiteral("Nuevo"));
    Btn_modificar_ = MakeButton(this, "Btn_modificar", QStringLiteral("Modificar"));
    Btn_eliminar_ = MakeButton(this, "Btn_eliminar", QStringLiteral("Eliminar"));
    Btn_trabajar_ = MakeButton(this, "Btn_trabajar", QStringLiteral("Trabajar con DDJJ"));
    Btn_actualizar_ = MakeButton(this, "Btn_actualizar", QStringLiteral("Actualizar"));
    Btn_cancelar_ = MakeButton(this, "Btn_cancelar", QStringLiteral("Cancelar"));
    setEscapeButton(Btn_cancelar_);

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(QStringLiteral("Nombre"), this), 0, 0);
    layout->addWidget(edtGXVMaenombre_, 0, 1);
    layout->addWidget(ctrS15gs_, 1, 0, 1, 2);
    layout->addWidget(MakeLabel(QStringLiteral("Agentes"), this), 2, 0);
    layout->addWidget(edtGXVCantidad_, 2, 1);
    buttonColumn_ = new QVBoxLayout;
    for (QPushButton* b : {Btn_nuevo_, Btn_modificar_, Btn_eliminar_, Btn_trabajar_, Btn_actualizar_, Btn_cancelar_})
        buttonColumn_->addWidget(b);
    buttonColumn_->addStretch();
    layout->addLayout(buttonColumn_, 0, 2, 3, 1);

    addGrid(ctrS15gs_);
    // The typed filter lands in filter_, which reloadGrids uses.
    addFilterBox(edtGXVMaenombre_, &filter_);

    onClick(Btn_nuevo_, [this] { newAgent(); });
    onClick(Btn_modificar_, [this] { modifyAgent(); });
    onClick(Btn_eliminar_, [this] { deleteAgent(); });
    onClick(Btn_trabajar_, [this] { workWithStatements(); });
    // Asks for a refresh and then runs it at once.
    onClick(Btn_actualizar_, [this] {
        askRefresh();
        refresh();
    });
    onClick(Btn_cancelar_, [this] { askClose(); });
}

void WAGENTES::GXObjDsp() { shell::OpenForm<WAGENTES>(); }

void WAGENTES::gx_Init_all() {
    // Clearing keepListOnce_ before resetRowVariables ensures the row variables are really
    // cleared.
    filter_.clear();
    count_ = 0;
    keepListOnce_ = false;
    resetRowVariables();
}

void WAGENTES::loadPictures() {
    background_->load();
    shell::SetButtonPicture(Btn_nuevo_, QStringLiteral(".\\Nuevo1.bmp"));
    shell::SetButtonPicture(Btn_modificar_, QStringLiteral(".\\Modificar2.jpg"));
    shell::SetButtonPicture(Btn_eliminar_, QStringLiteral(".\\Borrar2.bmp"));
    shell::SetButtonPicture(Btn_trabajar_, QStringLiteral(".\\Trabajar con DDJJ1.bmp"));
    shell::SetButtonPicture(Btn_actualizar_, QStringLiteral(".\\Refrescar1.jpg"));
    shell::SetButtonPicture(Btn_cancelar_, QStringLiteral(".\\Cancelar2.jpg"));
}

void WAGENTES::startEvent() {
    resetRowVariables();
    Btn_nuevo_->setToolTip(QStringLiteral("Nuevo Agente"));
    Btn_modificar_->setToolTip(QStringLiteral("Modificar Agente"));
    Btn_eliminar_->setToolTip(QStringLiteral("Eliminar Agente"));
    Btn_trabajar_->setToolTip(QStringLiteral("Trabajar con DDJJ del Agente"));
    Btn_actualizar_->setToolTip(QStringLiteral("Actualizar Datos"));
    Btn_cancelar_->setToolTip(QStringLiteral("Cancelar"));
}

void WAGENTES::beforeLoad() {
    // With the flag set, the count loaded before the statements panel opened is kept.
    if (!keepListOnce_)
        count_ = 0;
}

void WAGENTES::reloadGrids() {
    // Skipping keeps the grid and its active row exactly as they were while the statements panel
    // runs.
    if (keepListOnce_)
        return;
    // A "%" is put in front of the typed filter before it is turned into a contains-pattern. An
    // empty filter therefore lists every agent.
    count_ = LoadNameFilteredList(db(), ctrS15gs_->model(), "MAESTRO", "IMAESTRO", "MaeNombre", "%" + filter_,
                                  {"MaeAgente", "MaeCuit", "MaeTit_ads"},
                                  [](const db::Recordset& rs, const std::string&) -> std::vector<shell::GridValue> {
                                      return {rs.text("MaeAgente"), rs.text("MaeNombre"), rs.money("MaeCuit"),
                                              rs.text("MaeTit_ads")};
                                  });
    // The count box always matches the rows just listed.
    edtGXVCantidad_->setIntValue(count_);
}

void WAGENTES::resetRowVariables() {
    // The flag protects the row variables that workWithStatements redraws the grid from.
    if (keepListOnce_)
        return;
    rowAgente_.clear();
    rowNombre_.clear();
    rowCuit_ = Money{};
    rowTitAds_.clear();
}

void WAGENTES::display() {
    // The filter is shown in upper case, as the UpperBox it was typed into presents it.
    edtGXVMaenombre_->setValue(ToUpper(filter_));
    edtGXVCantidad_->setIntValue(count_);
}

void WAGENTES::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    keepGridInItsArea();
}

// A long name widens its column as the grid measures it; the grid itself keeps to the width the
// form gives it, its columns scrolling sideways, so it never runs under the buttons. The form's
// width is set as it opens, before the rows are loaded and measured in the form's font.
void WAGENTES::keepGridInItsArea() {
    auto* grid = static_cast<QGridLayout*>(layout());
    const QMargins margins = grid->contentsMargins();
    // Margins, spacing and the buttons' minimum width are taken from the form's width.
    // horizontalSpacing can be -1 when the style decides it, hence the floor at 0.
    const int beside = margins.left() + margins.right() + std::max(grid->horizontalSpacing(), 0) +
                       buttonColumn_->minimumSize().width();
    // The cap never drops below 100. For example, with width 700, margins 9 and 9, spacing 6 and
    // buttons 120, "beside" is 144 and the cap is 556.
    ctrS15gs_->setWidthCap(std::max(width() - beside, 100));
}

bool WAGENTES::readRow() {
    // Without an active row, or with an empty grid, the row variables keep their previous values.
    if (ctrS15gs_->activeRow() < 0 || ctrS15gs_->model().rowCount() == 0)
        return false;
    rowAgente_ = ctrS15gs_->activeText("MaeAgente");
    rowNombre_ = ctrS15gs_->activeText("MaeNombre");
    rowCuit_ = ctrS15gs_->activeMoney("MaeCuit");
    rowTitAds_ = ctrS15gs_->activeText("MaeTit_ads");
    return true;
}

void WAGENTES::newAgent() {
    // A new agent starts with an empty number and mode 1; nothing comes back into this list.
    callForm([] {
        std::string agent;
        int mode = 1;
        WDATOS::GXObjDsp(agent, mode);
    }, false);
}

void WAGENTES::modifyAgent() {
    readRow();
    // The copy of rowAgente_ goes out with mode 2, which WDATOS passes on to PGRABAMAE when
    // saving.
    callForm([this] {
        std::string agent = rowAgente_;
        int mode = 2;
        WDATOS::GXObjDsp(agent, mode);
    }, false);
}

void WAGENTES::deleteAgent() {
    readRow();
    // Copies of the row variables are passed, so whatever WELIMINAAGENTE does to its arguments
    // stays out of this form.
    callForm([this] {
        std::string agent = rowAgente_;
        Money cuit = rowCuit_;
        std::string name = rowNombre_;
        WELIMINAAGENTE::GXObjDsp(agent, cuit, name);
    }, false);
}

void WAGENTES::workWithStatements() {
    readRow();
    // The flag is set only for the length of the call, so a reload triggered meanwhile keeps the
    // list and the row variables.
    keepListOnce_ = true;
    callForm([this] {
        int mode = 0;
        std::string agent = rowAgente_;
        shell::entries::WDECLARACIONMENSUAL(dialogs(), mode, agent);
    }, false);
    // From here on, reloads rebuild the list again.
    keepListOnce_ = false;
    // The row under the cursor is drawn again from the row variables.
    const int row = ctrS15gs_->activeRow();
    // Columns 0 to 3 follow the order given in setColumns.
    if (row >= 0) {
        auto& model = ctrS15gs_->model();
        model.setValue(row, 0, rowAgente_);
        model.setValue(row, 1, rowNombre_);
        model.setValue(row, 2, rowCuit_);
        model.setValue(row, 3, rowTitAds_);
    }
}

}  // namespace tarvi::registries
