/*
 * Builds the localities list: a filter box for the name, a grid of code, province, name and postal
 * code, and a count. reloadGrids fills the grid from the LOCALIDAD table, filtered by filter_.
 * Every cursor move copies the row into the row variables and from there into the four result
 * values, so GXObjDsp hands back the row the cursor was last on. Seleccionar, Nuevo and Modificar
 * are reached from buttons or the menu. Nuevo and Modificar open TLOCALIDAD with a code, and
 * Seleccionar closes the form once the row has a positive code.
 */
#include "registries/ui/WLOCALIDAD.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "registries/LocalityLookups.h"
#include "registries/Provinces.h"
#include "registries/ui/RegistryWidgets.h"
#include "registries/ui/TLOCALIDAD.h"
#include "shell/Boxes.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::registries {

namespace {
// Builds the code and name pairs given to the coded Provincia column, one per entry of
// Provinces(), in that order.
std::vector<std::pair<std::int64_t, QString>> ProvinceCodes() {
    std::vector<std::pair<std::int64_t, QString>> codes;
    for (const auto& p : Provinces())
        codes.emplace_back(p.code, QString::fromUtf8(p.name));
    return codes;
}
}  // namespace

WLOCALIDAD::WLOCALIDAD() : FormBase(QString::fromLatin1(kName), QStringLiteral("Localidad")) {
    setWindowTitle(QStringLiteral("Localidad"));
    setDesignedSize(8685, 5625);
    background_ = new BackgroundPicture(this);

    edtGXVLocdes2_ = new shell::UpperBox(QStringLiteral("edtGXVLocdes2"), this);
    edtGXVLocdes2_->setMaxLength(30);
    ctrS14gs_ = new shell::Grid(QStringLiteral("ctrS14gs"), this);
    using Kind = shell::GridColumn::Kind;
    auto code = Column("LocCod", QStringLiteral("Loc Cod"), Kind::Integer, "#0", 855);
    auto province = Column("LocProv", QStringLiteral("Provincia"), Kind::Coded, {}, 2370);
    province.codes = ProvinceCodes();
    auto name = Column("LocDes", QStringLiteral("Localidad"), Kind::Text, {}, 3270);
    name.upper = true;
    auto postal = Column("LocPos", QStringLiteral("Cód Postal"), Kind::Text, {}, 1170);
    ctrS14gs_->setColumns({code, province, name, postal});
    // The LocCod column stays in the model so that readRow can fetch the code, but the user does
    // not see it.
    ctrS14gs_->setColumnHidden(0, true);
    edtGXVCantidad_ = new shell::NumberBox(QStringLiteral("edtGXVCantidad"), 3, 0, "##0", this);
    // The count is written only by reloadGrids and display, never typed by the user.
    shell::ShowOnly(edtGXVCantidad_);

    Seleci_ = MakeButton(this, "Seleci", QStringLiteral("Seleccionar"), QStringLiteral("Seleccionar"));
    Btn_nuevo_ = MakeButton(this, "Btn_nuevo", QStringLiteral("Nuevo"), QStringLiteral("Nueva Localidad"));
    Btn_modificar_ = MakeButton(this, "Btn_modificar", QStringLiteral("Modificar"), QStringLiteral("Modificar Localidad"));
    Btn_refresh_ = MakeButton(this, "Btn_refresh", QStringLiteral("Actualizar"), QStringLiteral("Actualizar Datos"));
    Btn_cancel_ = MakeButton(this, "Btn_cancel", QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    setEscapeButton(Btn_cancel_);

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(QStringLiteral("Localidad"), this), 0, 0);
    layout->addWidget(edtGXVLocdes2_, 0, 1);
    layout->addWidget(ctrS14gs_, 1, 0, 1, 2);
    layout->addWidget(MakeLabel(QStringLiteral("Cantidad de Localidades"), this), 2, 0);
    layout->addWidget(edtGXVCantidad_, 2, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Seleci_, Btn_nuevo_, Btn_modificar_, Btn_refresh_})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Btn_cancel_);
    layout->addLayout(buttons, 0, 2, 3, 1);

    addGrid(ctrS14gs_);
    // Ties the name box to filter_, which reloadGrids passes as the LocDes filter.
    addFilterBox(edtGXVLocdes2_, &filter_);

    // The results follow the cursor, so a cancel returns the row it was last on.
    connect(ctrS14gs_, &shell::Grid::activeRowChanged, this, [this](int) {
        // Cursor moves during a load are ignored, so a load cannot overwrite the results row by
        // row; resetRowVariables picks up the final row afterwards.
        if (isLoading())
            return;
        readRow();
        rowToResults();
    });
    onClick(Seleci_, [this] { select(); });
    onClick(Btn_nuevo_, [this] { newLocality(); });
    onClick(Btn_modificar_, [this] { modifyLocality(); });
    onClick(Btn_refresh_, [this] { askRefresh(); refresh(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

// frAV11Xforma chooses the mode, and startEvent uses it to show or hide Seleccionar. The five
// values are written back only when run returns true.
void WLOCALIDAD::GXObjDsp(std::string& frAV9Locpos, int& frAV11Xforma, int& frAV7Loccod,
                          std::string& frAV8Locdes, int& frAV10Locpro) {
    shell::WaitingEntry<WLOCALIDAD> f;
    if (!f)
        return;
    f->frAV9Locpos_ = frAV9Locpos;
    f->frAV11Xforma_ = frAV11Xforma;
    f->frAV7Loccod_ = frAV7Loccod;
    f->frAV8Locdes_ = frAV8Locdes;
    f->frAV10Locpro_ = frAV10Locpro;
    if (!f.run())
        return;
    frAV9Locpos = f->frAV9Locpos_;
    frAV11Xforma = f->frAV11Xforma_;
    frAV7Loccod = f->frAV7Loccod_;
    frAV8Locdes = f->frAV8Locdes_;
    frAV10Locpro = f->frAV10Locpro_;
}

std::vector<std::pair<QString, QString>> WLOCALIDAD::ownMenuItems() const {
    return {{QStringLiteral("&Seleccionar"), QStringLiteral("Seleccionar")},
            {QStringLiteral("&Nuevo"), QStringLiteral("Nuevo")},
            {QStringLiteral("&Modificar"), QStringLiteral("Modificar")}};
}

bool WLOCALIDAD::ownCommand(const QString& id) {
    // Each menu id runs the same method as its button. An unknown id returns false, meaning it was
    // not handled.
    if (id == QLatin1String("Seleccionar"))
        runEvent([this] { select(); });
    else if (id == QLatin1String("Nuevo"))
        runEvent([this] { newLocality(); });
    else if (id == QLatin1String("Modificar"))
        runEvent([this] { modifyLocality(); });
    else
        return false;
    return true;
}

// Clears the parameters, filter and count. The closing resetRowVariables re-reads the active row
// when the grid already has one.
void WLOCALIDAD::gx_Init_all() {
    frAV9Locpos_.clear();
    frAV11Xforma_ = 0;
    frAV7Loccod_ = 0;
    frAV8Locdes_.clear();
    frAV10Locpro_ = 0;
    filter_.clear();
    count_ = 0;
    resetRowVariables();
}

void WLOCALIDAD::loadPictures() {
    background_->load();
    shell::SetButtonPicture(Seleci_, QStringLiteral(".\\Seleccionar.jpg"));
    shell::SetButtonPicture(Btn_nuevo_, QStringLiteral(".\\Nuevo1.bmp"));
    shell::SetButtonPicture(Btn_modificar_, QStringLiteral(".\\Modificar2.jpg"));
    shell::SetButtonPicture(Btn_refresh_, QStringLiteral(".\\Refrescar1.jpg"));
    shell::SetButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void WLOCALIDAD::startEvent() {
    resetRowVariables();
    count_ = 0;
    // Mode 0 (maintenance) hides the Seleccionar button, and any other mode shows it. The menu's
    // Seleccionar entry is offered in every mode.
    Seleci_->setVisible(frAV11Xforma_ != 0);
}

void WLOCALIDAD::beforeLoad() { count_ = 0; }

void WLOCALIDAD::reloadGrids() {
    // Reads LOCALIDAD through index ILOC1 with filter_ applied to LocDes and returns the number of
    // rows loaded. The lambda gives each row's values in the grid's column order: code, province,
    // name, postal code.
    count_ = LoadNameFilteredList(db(), ctrS14gs_->model(), "LOCALIDAD", "ILOC1", "LocDes", filter_, {"LocCod", "LocProv", "LocPos"},
                                  [](const db::Recordset& rs, const std::string& name) -> std::vector<shell::GridValue> {
                                      return {rs.integer("LocCod"), rs.integer("LocProv"), name, rs.text("LocPos")};
                                  });
    edtGXVCantidad_->setIntValue(count_);
}

void WLOCALIDAD::resetRowVariables() {
    rowPos_.clear();
    rowDes_.clear();
    rowProv_ = 0;
    rowCod_ = 0;
    // After every load the results describe the row the grid now stands on (or nothing).
    if (ctrS14gs_ && ctrS14gs_->activeRow() >= 0)
        readRow();
    rowToResults();
}

void WLOCALIDAD::display() {
    edtGXVLocdes2_->setValue(ToUpper(filter_));
    edtGXVCantidad_->setIntValue(count_);
}

void WLOCALIDAD::readRow() {
    // With no active row the row variables keep whatever they held before, and they are not
    // cleared.
    if (ctrS14gs_->activeRow() < 0)
        return;
    rowPos_ = ctrS14gs_->activeText("LocPos");
    rowDes_ = ctrS14gs_->activeText("LocDes");
    // activeInteger's value is narrowed to int for the code fields.
    rowProv_ = static_cast<int>(ctrS14gs_->activeInteger("LocProv"));
    rowCod_ = static_cast<int>(ctrS14gs_->activeInteger("LocCod"));
}

void WLOCALIDAD::rowToResults() {
    frAV9Locpos_ = rowPos_;
    frAV7Loccod_ = rowCod_;
    frAV8Locdes_ = rowDes_;
    frAV10Locpro_ = rowProv_;
}

void WLOCALIDAD::select() {
    readRow();
    rowToResults();
    // A code of 0 keeps the form open. For example, with an empty list resetRowVariables leaves
    // rowCod_ at 0, so Seleccionar only copies empty results.
    if (rowCod_ > 0)
        askClose();
}

void WLOCALIDAD::newLocality() {
    // PLOCALTRAE receives the current code by reference. On true the returned code is stored in
    // frAV7Loccod_; on false a message is shown and nothing is opened.
    int code = frAV7Loccod_;
    if (!PLOCALTRAE(ctx(), code)) {
        dialogs().message("No quedan códigos de Localidad libres.", BoxIcon::Information);
        return;
    }
    frAV7Loccod_ = code;
    // TLOCALIDAD gets local copies of the mode and code, so anything it writes to them is dropped
    // here.
    callForm([this] {
        std::string mode = "INS";
        int c = frAV7Loccod_;
        TLOCALIDAD::GXObjDsp(mode, c);
    }, false);
}

void WLOCALIDAD::modifyLocality() {
    // The cursor row is read first, so the code sent with UPD is the row under the cursor, and the
    // results follow it.
    readRow();
    rowToResults();
    frAV7Loccod_ = rowCod_;
    callForm([this] {
        std::string mode = "UPD";
        int c = frAV7Loccod_;
        TLOCALIDAD::GXObjDsp(mode, c);
    }, false);
}

}  // namespace tarvi::registries
