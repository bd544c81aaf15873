/*
 * Builds the taxpayers list: a name filter box, a grid of number, name, CUIT and id type loaded
 * from PADRON, and a count. Nuevo, Modificar and Eliminar all open the WDATOSCONTRIB editor
 * through openEditor, with a number and a TaxpayerMode. They differ only in where the number comes
 * from and whether the grid keeps its position. Seleccionar stores the cursor row's number in
 * frAV11Padron_ and closes the form. GXObjDsp copies the number and mode in and, after a
 * successful run, copies them back out.
 */
#include "registries/ui/WPADRON.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "registries/TaxpayerRecords.h"
#include "registries/ui/RegistryWidgets.h"
#include "registries/ui/WDATOSCONTRIB.h"
#include "shell/Boxes.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::registries {

WPADRON::WPADRON() : FormBase(QString::fromLatin1(kName), QStringLiteral("Padron")) {
    setWindowTitle(QStringLiteral("Padron de Contribuyentes"));
    setDesignedSize(10005, 6030);
    background_ = new BackgroundPicture(this);

    edtGXVMaenombre_ = new shell::UpperBox(QStringLiteral("edtGXVMaenombre"), this);
    edtGXVMaenombre_->setMaxLength(40);
    ctrS6gs_ = new shell::Grid(QStringLiteral("ctrS6gs"), this);
    using Kind = shell::GridColumn::Kind;
    auto number = Column("PadronNro", QStringLiteral("Padron Nro"), Kind::Integer, "###0", 1110);
    auto name = Column("PadronNomCont", QStringLiteral("Nombre Contrib"), Kind::Text, {}, 4320);
    name.upper = true;
    // The CUIT is held as Money. The mask has eleven digit places and no decimals, so an 11-digit
    // CUIT or CUIL shows as a whole number.
    auto cuit = Column("PadronCuitCont", QStringLiteral("Cuit Contrib"), Kind::Money, "##########0", 1275);
    auto type = Column("PadronTipo", QStringLiteral("Tipo"), Kind::Coded, {}, 795);
    // Only these three id types get a label in the Tipo column. Each label's text comes from
    // TaxpayerIdTypeText.
    for (int t : {kIdCuit, kIdCuil, kIdCdi})
        type.codes.emplace_back(t, QString::fromStdString(TaxpayerIdTypeText(t)));
    ctrS6gs_->setColumns({number, name, cuit, type});
    // The number column stays in the model so that readRow can fetch PadronNro, but the user does
    // not see it.
    ctrS6gs_->setColumnHidden(0, true);
    edtGXVCantidad_ = new shell::NumberBox(QStringLiteral("edtGXVCantidad"), 5, 0, "####0", this);
    shell::ShowOnly(edtGXVCantidad_);

    Btn_nuevo_ = MakeButton(this, "Btn_nuevo", QStringLiteral("Nuevo"));
    Btn_modificar_ = MakeButton(this, "Btn_modificar", QStringLiteral("Modificar"));
    Btn_eliminar_ = MakeButton(this, "Btn_eliminar", QStringLiteral("Eliminar"));
    Btn_seleccionar_ = MakeButton(this, "Btn_seleccionar", QStringLiteral("Seleccionar"));
    Btn_cancelar_ = MakeButton(this, "Btn_cancelar", QStringLiteral("Cancelar"));
    setEscapeButton(Btn_cancelar_);

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(QStringLiteral("Nombre"), this), 0, 0);
    layout->addWidget(edtGXVMaenombre_, 0, 1);
    layout->addWidget(ctrS6gs_, 1, 0, 1, 2);
    layout->addWidget(MakeLabel(QStringLiteral("Cantidad"), this), 2, 0);
    layout->addWidget(edtGXVCantidad_, 2, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Btn_nuevo_, Btn_modificar_, Btn_eliminar_, Btn_seleccionar_})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Btn_cancelar_);
    layout->addLayout(buttons, 0, 2, 3, 1);

    addGrid(ctrS6gs_);
    // filter_ is kept in step with the name box, and reloadGrids applies it to PadronNomCont.
    addFilterBox(edtGXVMaenombre_, &filter_);

    onClick(Btn_nuevo_, [this] { newTaxpayer(); });
    onClick(Btn_modificar_, [this] { modifyTaxpayer(); });
    onClick(Btn_eliminar_, [this] { deleteTaxpayer(); });
    onClick(Btn_seleccionar_, [this] { select(); });
    onClick(Btn_cancelar_, [this] { askClose(); });
}

// The number and mode are written back only when run returns true; otherwise the caller's
// variables stay as passed.
void WPADRON::GXObjDsp(int& frAV11Padron, int& frAV12Opc) {
    shell::WaitingEntry<WPADRON> f;
    if (!f)
        return;
    f->frAV11Padron_ = frAV11Padron;
    f->frAV12Opc_ = frAV12Opc;
    if (!f.run())
        return;
    frAV11Padron = f->frAV11Padron_;
    frAV12Opc = f->frAV12Opc_;
}

std::vector<std::pair<QString, QString>> WPADRON::ownMenuItems() const {
    return {{QStringLiteral("Nuevo"), QStringLiteral("Nuevo")},
            {QStringLiteral("Modifica"), QStringLiteral("Modifica")},
            {QStringLiteral("Elimina"), QStringLiteral("Elimina")},
            {QStringLiteral("Seleccionar"), QStringLiteral("Seleccionar")}};
}

bool WPADRON::ownCommand(const QString& id) {
    if (id == QLatin1String("Nuevo"))
        runEvent([this] { newTaxpayer(); });
    else if (id == QLatin1String("Modifica"))
        runEvent([this] { modifyTaxpayer(); });
    else if (id == QLatin1String("Elimina"))
        runEvent([this] { deleteTaxpayer(); });
    else if (id == QLatin1String("Seleccionar"))
        runEvent([this] { select(); });
    else
        return false;
    return true;
}

void WPADRON::gx_Init_all() {
    frAV11Padron_ = 0;
    frAV12Opc_ = 0;
    filter_.clear();
    count_ = 0;
    resetRowVariables();
}

void WPADRON::loadPictures() {
    background_->load();
    shell::SetButtonPicture(Btn_nuevo_, QStringLiteral(".\\Nuevo1.bmp"));
    shell::SetButtonPicture(Btn_modificar_, QStringLiteral(".\\Modificar2.jpg"));
    shell::SetButtonPicture(Btn_eliminar_, QStringLiteral(".\\Borrar2.bmp"));
    shell::SetButtonPicture(Btn_seleccionar_, QStringLiteral(".\\Seleccionar.jpg"));
    shell::SetButtonPicture(Btn_cancelar_, QStringLiteral(".\\Cancelar2.jpg"));
}

// Mode 0 disables Seleccionar rather than hiding it. The menu's Seleccionar entry is still offered
// in that mode.
void WPADRON::startEvent() {
    resetRowVariables();
    count_ = 0;
    Btn_nuevo_->setToolTip(QStringLiteral("Nuevo Contribuyente"));
    Btn_modificar_->setToolTip(QStringLiteral("Modificar Contribuyente"));
    Btn_eliminar_->setToolTip(QStringLiteral("Eliminar Contribuyente"));
    Btn_seleccionar_->setToolTip(QStringLiteral("Seleccionar"));
    Btn_cancelar_->setToolTip(QStringLiteral("Cancelar"));
    Btn_seleccionar_->setEnabled(frAV12Opc_ != 0);
}

void WPADRON::beforeLoad() { count_ = 0; }

void WPADRON::reloadGrids() {
    // Reads PADRON through index IPADRONUS1 with filter_ applied to PadronNomCont and returns the
    // number of rows loaded. The lambda orders each row's values as the grid columns: number,
    // name, CUIT, type.
    count_ = LoadNameFilteredList(db(), ctrS6gs_->model(), "PADRON", "IPADRONUS1", "PadronNomCont", filter_,
                                  {"PadronNro", "PadronCuitCont", "PadronTipo"},
                                  [](const db::Recordset& rs, const std::string& name) -> std::vector<shell::GridValue> {
                                      return {rs.integer("PadronNro"), name, rs.money("PadronCuitCont"),
                                              rs.integer("PadronTipo")};
                                  });
    edtGXVCantidad_->setIntValue(count_);
}

void WPADRON::resetRowVariables() {
    // This only zeroes the row variables and does not re-read the grid. Each action calls readRow
    // itself before using them.
    rowNro_ = 0;
    rowNom_.clear();
    rowCuit_ = Money{};
    rowTipo_ = 0;
}

void WPADRON::display() {
    edtGXVMaenombre_->setValue(ToUpper(filter_));
    edtGXVCantidad_->setIntValue(count_);
}

void WPADRON::readRow() {
    // With no active row the row variables keep their earlier values.
    if (ctrS6gs_->activeRow() < 0)
        return;
    rowNro_ = static_cast<int>(ctrS6gs_->activeInteger("PadronNro"));
    rowNom_ = ctrS6gs_->activeText("PadronNomCont");
    rowCuit_ = ctrS6gs_->activeMoney("PadronCuitCont");
    rowTipo_ = static_cast<int>(ctrS6gs_->activeInteger("PadronTipo"));
}

// The number and mode are captured by value and copied again into locals, because
// WDATOSCONTRIB::GXObjDsp takes references; whatever it writes back is dropped. keepPosition is
// passed on to callForm.
void WPADRON::openEditor(int number, int mode, bool keepPosition) {
    callForm([number, mode] {
        int n = number;
        int m = mode;
        WDATOSCONTRIB::GXObjDsp(n, m);
    }, keepPosition);
}

void WPADRON::newTaxpayer() {
    int next = 0;
    // PTRAEULTPADRON fills next by reference. A false result shows a message and opens no editor.
    if (!PTRAEULTPADRON(ctx(), next)) {
        dialogs().message("No quedan números de Contribuyente libres.", BoxIcon::Information);
        return;
    }
    openEditor(next, static_cast<int>(TaxpayerMode::Insert), false);
}

void WPADRON::modifyTaxpayer() {
    readRow();
    // Only Modificar passes true for keepPosition; Nuevo and Eliminar pass false.
    openEditor(rowNro_, static_cast<int>(TaxpayerMode::Update), true);
}

void WPADRON::deleteTaxpayer() {
    readRow();
    openEditor(rowNro_, static_cast<int>(TaxpayerMode::Delete), false);
}

void WPADRON::select() {
    readRow();
    // The number of the row just read becomes the result that GXObjDsp returns; askClose then ends
    // the form.
    frAV11Padron_ = rowNro_;
    askClose();
}

}  // namespace tarvi::registries
