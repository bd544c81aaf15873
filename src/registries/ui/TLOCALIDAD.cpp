/*
 * Builds and runs the locality transaction form over the LOCALIDAD table. It has four bound
 * fields: code, province combo, name and postal code. The TransactionForm base drives the editing;
 * this class adds two checks. checkRule refuses a postal code already held by another locality.
 * referenceChecks refuses a delete while LocalityInUse reports the code is referenced. GXObjDsp
 * opens the form in the caller's mode on the caller's code and hands the closing mode back.
 */
#include "registries/ui/TLOCALIDAD.h"

#include "common/EditMode.h"
#include "common/Format.h"
#include "registries/LocalityLookups.h"
#include "registries/Provinces.h"
#include "registries/ui/RegistryWidgets.h"
#include "shell/Boxes.h"
#include "shell/Pictures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::registries {

namespace {
// Field numbers follow the addField order below, so 4 is LocPos and 1 is LocCod.
constexpr int kFieldPostal = 4;
}

TLOCALIDAD::TLOCALIDAD()
    : TransactionForm(QString::fromLatin1(kName), QStringLiteral("Localidad"), "LOCALIDAD", ModePolicy::Fixed) {
    setWindowTitle(QStringLiteral("Localidad"));
    setDesignedSize(6330, 2460);
    background_ = new BackgroundPicture(this);

    auto* panel = MakePanel(this);
    edtGXA35_ = new shell::NumberBox(QStringLiteral("edtGXA35"), 2, 0, "#0;-0", panel);
    edtGXA35_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbGXA36_ = new QComboBox(panel);
    cmbGXA36_->setObjectName(QStringLiteral("cmbGXA36"));
    cmbGXA36_->setEditable(false);
    // The fixed province list, in code order.
    for (const auto& p : Provinces())
        cmbGXA36_->addItem(QString::fromUtf8(p.name), QVariant::fromValue<qlonglong>(p.code));
    // No province is selected until a record is shown.
    cmbGXA36_->setCurrentIndex(-1);
    edtGXA37_ = new shell::UpperBox(QStringLiteral("edtGXA37"), panel);
    edtGXA37_->setMaxLength(30);
    edtGXA38_ = new shell::TextBox(QStringLiteral("edtGXA38"), panel);
    edtGXA38_->setMaxLength(10);
    edtGXA37_->setFileText(QStringLiteral("Localidad"));
    edtGXA38_->setFileText(QStringLiteral("Cód. Postal"));
    const QFont courier(QStringLiteral("Courier New"), 9);
    // All four input widgets share the same fixed-pitch font.
    for (QWidget* box : std::initializer_list<QWidget*>{edtGXA35_, cmbGXA36_, edtGXA37_, edtGXA38_})
        box->setFont(courier);

    auto* grid = new QGridLayout(panel);
    grid->addWidget(MakeLabel(QStringLiteral("Código"), panel), 0, 0);
    grid->addWidget(edtGXA35_, 0, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Provincia"), panel), 1, 0);
    grid->addWidget(cmbGXA36_, 1, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Localidad"), panel), 2, 0);
    grid->addWidget(edtGXA37_, 2, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Cód. Postal"), panel), 3, 0);
    grid->addWidget(edtGXA38_, 3, 1);

    confirm_ = MakeButton(this, "Btn_confirm", QStringLiteral("Grabar"));
    cancel_ = MakeButton(this, "Btn_cancel", QStringLiteral("Cancelar"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(confirm_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addWidget(panel, 1);
    main->addLayout(buttons);

    // The addField order fixes the field numbers used by checkRule and referenceChecks: LocCod 1,
    // LocProv 2, LocDes 3, LocPos 4.
    addField("LocCod", edtGXA35_, true);
    addField("LocProv", cmbGXA36_);
    addField("LocDes", edtGXA37_);
    addField("LocPos", edtGXA38_);
    setButtons(confirm_, cancel_);
}

void TLOCALIDAD::GXObjDsp(std::string& frGx_mode, int& frAV7Loccod) {
    shell::WaitingEntry<TLOCALIDAD> f;
    // When no entry could be made, the caller's mode is left as it was.
    if (!f)
        return;
    f->setEntryMode(frGx_mode);
    // The key is the single LocCod value, widened to 64 bits as db::Value takes it.
    f->setKey({db::Value{static_cast<std::int64_t>(frAV7Loccod)}});
    // A run that does not succeed also leaves frGx_mode unchanged; only a completed run writes the
    // closing mode back.
    if (!f.run())
        return;
    frGx_mode = f->entryMode();
}

void TLOCALIDAD::loadPictures() {
    background_->load();
    shell::SetButtonPicture(confirm_, QStringLiteral(".\\Grabar.jpg"));
    shell::SetButtonPicture(cancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void TLOCALIDAD::transactionStart() {
    confirm_->setToolTip(QStringLiteral("Grabar"));
    cancel_->setToolTip(QStringLiteral("Cancelar"));
}

bool TLOCALIDAD::checkRule(int field) {
    // Only the postal code field has a rule here; every other field always passes.
    if (field != kFieldPostal)
        return true;
    const std::string postal = TrimRight(fieldText(kFieldPostal));
    // An unchanged postal code of the row being edited is its own, not another's.
    if (mode() != EditMode::Insert) {
        std::string stored;
        // Reads the stored postal code of the locality whose code is in field 1. Trailing blanks
        // are dropped on both sides before comparing, so "5000 " equals "5000".
        PTRAEPOSTAL(ctx(), static_cast<int>(fieldInteger(1)), stored);
        if (TrimRight(stored) == postal)
            return true;
    }
    // PCHEQUEACODPOS answering false means the code is free. For example, inserting "5000" while
    // another locality holds it reaches the warning and keeps the user in the field.
    if (!PCHEQUEACODPOS(ctx(), postal))
        return true;
    dialogs().message(kPostalTaken, BoxIcon::Warning);
    return false;
}

bool TLOCALIDAD::referenceChecks() {
    switch (LocalityInUse(ctx(), static_cast<int>(fieldInteger(1)))) {
    case LocalityUse::Padron:
        dialogs().message(kUsedByPadron, BoxIcon::Warning);
        return false;
    case LocalityUse::Maestro:
        dialogs().message(kUsedByMaestro, BoxIcon::Warning);
        return false;
    // Unread refuses the delete without a second message.
    case LocalityUse::Unread:
        return false;  // the data file's own message has been given
    case LocalityUse::None:
        return true;
    }
    // Reached only by a value outside the four cases, which lets the delete go ahead.
    return true;
}

}  // namespace tarvi::registries
