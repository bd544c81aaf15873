/*
 * A dialog that enters or changes one parcel of an operation: its letter, register, number, PH,
 * certificate, date, share, property type, fiscal valuation and price, with the VIR and final base
 * worked out from them. GXObjDsp copies the caller's deed key, group, parcel line, "INS"/"UPD"
 * mode, base per cent and operation code into the form and runs it. After the run it copies group
 * and line back. startEvent fills the boxes, reading the stored parcel in update mode. Leaving
 * certain boxes reads every box back into v_, recomputes VIR and base, shows them again and warns
 * about what is missing. save repeats that computation, checks the parcel, writes it through
 * PGRABADATOSPADRON and keeps the group and line it gets back.
 */
#include "operations/ui/WCARGAPADRONMODIF.h"

#include "common/Format.h"
#include "operations/ParcelChecks.h"
#include "operations/ParcelValuation.h"
#include "operations/ui/ParcelFormParts.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/Pictures.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QPushButton>

namespace tarvi::operations {

using shell::MakeButton;
using shell::MakeLabel;

WCARGAPADRONMODIF::WCARGAPADRONMODIF() : FormBase(QString::fromLatin1(kName), QStringLiteral("CargaPadronModif")) {
    setWindowTitle(QStringLiteral("Carga Padron Modif"));
    setDesignedSize(6270, 6600);
    countTypingAsWork();
    background_ = new shell::BackgroundPicture(this);

    auto* baseBand = shell::MakePanel(this, QColor(224, 224, 224));
    PlaceTwips(baseBand, 1365, 30, 3030, 555);
    auto* numberBand = shell::MakePanel(this, palette().color(QPalette::Button));
    PlaceTwips(numberBand, 825, 1140, 4590, 645);
    auto* valueBand = shell::MakePanel(this, QColor(192, 192, 192));
    PlaceTwips(valueBand, 60, 2805, 6135, 1815);
    auto* rule = new QFrame(this);
    rule->setStyleSheet(QStringLiteral("background-color: black;"));
    PlaceTwips(rule, 105, 4140, 6030, 15);

    // Places a label at twip coordinates divided by 15 and sizes it to its text, so "% Base de
    // Cálculo:" at (1470, 210) lands at pixel (98, 14); `blue` marks the labels drawn in the
    // highlight colour.
    auto label = [this](const char* text, int left, int top, bool blue = false) {
        QLabel* l = MakeLabel(QString::fromUtf8(text), this);
        if (blue)
            l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
        l->move(left / 15, top / 15);
        l->adjustSize();
    };
    label("% Base de Cálculo:", 1470, 210);
    label("Nro. Padrón", 2595, 825, true);
    label("Letra", 1065, 1365);
    label("Reg.", 2130, 1365);
    label("Nro.", 2940, 1365);
    label("PH", 4230, 1365);
    label("Certificado Catastral Nro.:", 900, 2070);
    label("Fecha de Certificado:", 1275, 2490);
    label("% Parte Indivisa:", 1680, 3000);
    label("Tipo de Inmueble :", 1515, 3390);
    label("(R=Rural ó U=Urbano)", 3915, 3390, true);
    label("Valuación Fiscal 100%:", 1140, 3810);
    label("Valuación Inmob Referencia (VIR):", 150, 4260);
    label("Precio de Operación:", 1290, 4770);
    label("Base Imponible Final:", 1290, 5205, true);

    const std::string money12 = "########0.00;-#######0.00";
    // Each box with its picture and place, and the value it shows and reads back. VIR and the
    // base are computed by the form: they only show.
    using V = ParcelValues;
    // The operation's base per cent is bound to the member baseImp_, not to a field of
    // ParcelValues: it comes from the caller and is only shown.
    edtGXVOperabaseimp_ =
        fields_.bindShown(MakeNumber(this, "edtGXVOperabaseimp", 6, 2, "###0.00;-##0.00", 3240, 150, 885, true), &baseImp_);
    // The letter list is filled in loadCombos, with one item for each letter from A to P.
    cmbGXVPpadpadlet_ = fields_.bind(MakeList(this, "cmbGXVPpadpadlet", 1545, 1305, 495), &V::padLet);
    edtGXVPpadpadreg_ = fields_.bind(MakeNumber(this, "edtGXVPpadpadreg", 1, 0, "0", 2520, 1305, 255), &V::padReg);
    edtGXVPpadpadpad_ =
        fields_.bind(MakeNumber(this, "edtGXVPpadpadpad", 6, 0, "#####0;-####0", 3345, 1305, 780), &V::padPad);
    edtGXVPpadpadph_ = fields_.bind(MakeNumber(this, "edtGXVPpadpadph", 4, 0, "###0;-##0", 4545, 1305, 570), &V::padPH);
    edtGXVPpadcert_ =
        fields_.bind(MakeNumber(this, "edtGXVPpadcert", 8, 0, "#######0;-######0", 3240, 2010, 990), &V::cert);
    edtGXVPpadfecreg_ = fields_.bind(new shell::DateBox(QStringLiteral("edtGXVPpadfecreg"), this), &V::fecReg);
    edtGXVPpadfecreg_->setFont(shell::BoxFont());
    edtGXVPpadfecreg_->setMaxLength(10);
    PlaceTwips(edtGXVPpadfecreg_, 3240, 2430, 1200, 315);
    edtGXVPpadparteind_ =
        fields_.bind(MakeNumber(this, "edtGXVPpadparteind", 5, 2, "##0.00;-#0.00", 3240, 2940, 780), &V::parteInd);
    // The share box accepts only 0 to 100.
    edtGXVPpadparteind_->setRange(0, 100, "Porcentaje");
    cmbGXVPpadtinmue_ = fields_.bind(MakeList(this, "cmbGXVPpadtinmue", 3240, 3330, 495), &V::tInmue);
    edtGXVPpadvalfis_ = fields_.bind(MakeNumber(this, "edtGXVPpadvalfis", 11, 2, money12, 3240, 3750, 1410), &V::valFis);
    // The VIR is up to three times the valuation, and the base the larger of it and the price:
    // ten whole digits, one more than the valuation's, for the largest of them to show whole.
    edtGXVPpadvir_ = fields_.bindShown(MakeNumber(this, "edtGXVPpadvir", 12, 2, money12, 3240, 4200, 1410, true), &V::vir);
    edtGXVPpadpreccon_ =
        fields_.bind(MakeNumber(this, "edtGXVPpadpreccon", 11, 2, money12, 3240, 4710, 1410), &V::precCon);
    edtGXVPpadimporte_ =
        fields_.bindShown(MakeNumber(this, "edtGXVPpadimporte", 12, 2, money12, 3240, 5145, 1410, true), &V::importe);
    edtGXVPpadimporte_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));

    Btn_cancel_ = MakeButton(this, "Btn_cancel", QStringLiteral("Cerrar"));
    PlaceTwips(Btn_cancel_, 3240, 5760, 1335, 345);
    gxBtn28_ = MakeButton(this, "gxBtn28", QStringLiteral("&Grabar"));
    PlaceTwips(gxBtn28_, 1395, 5760, 1335, 345);
    setEscapeButton(Btn_cancel_);

    // The Reg. box holds one digit: a change selects it, so the next key replaces it.
    connect(edtGXVPpadpadreg_, &QLineEdit::textEdited, edtGXVPpadpadreg_, &QLineEdit::selectAll);

    // Tab moves through the boxes in this order and ends on Cerrar and then Grabar.
    QWidget* order[] = {edtGXVOperabaseimp_, cmbGXVPpadpadlet_, edtGXVPpadpadreg_, edtGXVPpadpadpad_,
                        edtGXVPpadpadph_, edtGXVPpadcert_, edtGXVPpadfecreg_, edtGXVPpadparteind_,
                        cmbGXVPpadtinmue_, edtGXVPpadvalfis_, edtGXVPpadvir_, edtGXVPpadpreccon_,
                        edtGXVPpadimporte_, Btn_cancel_, gxBtn28_};
    // Starting at 1 links each control to the one before it: 15 controls give 14 links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    onClick(gxBtn28_, [this] { save(); });
    onClick(Btn_cancel_, [this] { askClose(); });
    KeepLabelsClear(this);
}

void WCARGAPADRONMODIF::GXObjDsp(std::string& frAV16Maeage, int& frAV17Pcabes, int& frAV18Pcabes,
                                 long& frAV19Pcabes, std::string& frAV20Pcabes, int& frAV21Pcabes,
                                 int& frAV22Ppadnr, int& frAV25Ppadli, std::string& frAV24Opc, Money& frAV28Operab,
                                 int& frAV30Operan, bool* groupCreated) {
    // Cleared first, so a caller that passed a flag reads false whenever no form runs, or the run
    // ends without a save that created a group.
    if (groupCreated)
        *groupCreated = false;
    shell::WaitingEntry<WCARGAPADRONMODIF> f;
    // When the entry yields no form, the caller's values stay untouched.
    if (!f)
        return;
    f->agent_ = frAV16Maeage;
    f->ano_ = frAV17Pcabes;
    f->bis_ = frAV18Pcabes;
    f->nro_ = frAV19Pcabes;
    f->pro_ = frAV20Pcabes;
    f->sec_ = frAV21Pcabes;
    f->group_ = frAV22Ppadnr;
    f->line_ = frAV25Ppadli;
    // Only the Update mode makes startEvent read the stored parcel. Any other text starts from
    // empty values.
    f->mode_ = ParseEditMode(frAV24Opc);
    f->baseImp_ = frAV28Operab;
    f->operaNro_ = frAV30Operan;
    if (!f.run())
        return;
    // Only a save changes the group and the parcel; the rest goes back as it came.
    frAV22Ppadnr = f->group_;
    frAV25Ppadli = f->line_;
    if (groupCreated)
        *groupCreated = f->groupCreated_;
}

std::vector<std::pair<QString, QString>> WCARGAPADRONMODIF::ownMenuItems() const {
    // The menu item carries the id "Grabar", which ownCommand answers.
    return {{QStringLiteral("&Grabar"), QStringLiteral("Grabar")}};
}

bool WCARGAPADRONMODIF::ownCommand(const QString& id) {
    // Other ids return false, so the base form handles them.
    if (id != QLatin1String("Grabar"))
        return false;
    // Runs the save through runEvent, as the button's own click does.
    runEvent([this] { save(); });
    return true;
}

void WCARGAPADRONMODIF::gx_Init_all() {
    // Returns every caller value and the parcel to empty, so nothing from a previous entry carries
    // over.
    agent_.clear();
    ano_ = bis_ = sec_ = 0;
    nro_ = 0;
    pro_.clear();
    group_ = line_ = operaNro_ = 0;
    mode_ = EditMode::None;
    baseImp_ = Money{};
    groupCreated_ = false;
    v_ = ParcelValues{};
}

void WCARGAPADRONMODIF::loadCombos() {
    cmbGXVPpadpadlet_->clear();
    for (char c = 'A'; c <= 'P'; ++c)
        cmbGXVPpadpadlet_->addItem(QString(QChar(c)));
    cmbGXVPpadtinmue_->clear();
    cmbGXVPpadtinmue_->addItem(QStringLiteral("R"));
    cmbGXVPpadtinmue_->addItem(QStringLiteral("U"));
}

void WCARGAPADRONMODIF::loadPictures() {
    background_->load();
    shell::SetButtonPicture(gxBtn28_, QStringLiteral(".\\Grabar.jpg"));
    shell::SetButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void WCARGAPADRONMODIF::startEvent() {
    // These defaults fill an insert, or an update whose read does not return Done. A successful
    // read replaces the whole of v_, defaults included.
    v_.padLet = "A";
    v_.tInmue = "R";
    if (mode_ == EditMode::Update) {
        ParcelValues stored;
        if (ReadParcel(ctx(), deed(), group_, line_, stored) == db::RecordOutcome::Done)
            v_ = stored;
    }
    display();
    // The entry starts on the parcel's letter, the first box typed.
    cmbGXVPpadpadlet_->setFocus();
}

// The key's order is agent, protocol, number, year, bis, section, which is not the order GXObjDsp
// receives them in.
DeedKey WCARGAPADRONMODIF::deed() const { return DeedKey{agent_, pro_, nro_, ano_, bis_, sec_}; }

void WCARGAPADRONMODIF::display() { fields_.show(v_); }

void WCARGAPADRONMODIF::readBoxes() { fields_.readBack(v_); }

bool WCARGAPADRONMODIF::eventFilter(QObject* watched, QEvent* event) {
    // Leave rules run only while the form is open and not unloaded. The event always goes on to
    // the base filter, so it is never consumed here.
    if (shell::IsUserLeave(watched, event) && isOpen() && !isUnloaded()) {
        if (watched == edtGXVPpadcert_)
            runEvent([this] { leaveCertificate(); });
        else if (watched == edtGXVPpadparteind_)
            runEvent([this] { leaveShare(); });
        else if (watched == cmbGXVPpadtinmue_)
            runEvent([this] { leaveType(); });
        else if (watched == edtGXVPpadvalfis_)
            runEvent([this] { leaveFiscalValuation(); });
        else if (watched == edtGXVPpadpreccon_)
            runEvent([this] { leavePrice(); });
    }
    return FormBase::eventFilter(watched, event);
}

// The field events say what is missing and stop nothing: the focus moves on.

void WCARGAPADRONMODIF::leaveCertificate() {
    // The certificate does not enter the VIR, so this rule reads and shows the boxes without
    // revaluing.
    readBoxes();
    display();
    if (v_.cert <= 0)
        dialogs().message("Si no tiene Nro.Certificado ingrese 1", BoxIcon::Information);
}

void WCARGAPADRONMODIF::leaveShare() {
    readBoxes();
    revalue();
    display();
    if (v_.parteInd <= Money{})
        dialogs().message("No tiene Parte Indivisa", BoxIcon::Information);
}

void WCARGAPADRONMODIF::leaveType() {
    readBoxes();
    revalue();
    display();
    if (!IsPropertyType(v_.tInmue))
        dialogs().message("Debe ingresar R ó U", BoxIcon::Information);
}

void WCARGAPADRONMODIF::leaveFiscalValuation() {
    readBoxes();
    // The type is checked before the valuation, so a missing type hides the valuation warning.
    // Either way the form revalues and shows the values afterwards.
    if (!IsPropertyType(v_.tInmue)) {
        display();
        dialogs().message("Debe ingresar Tipo Inmueble R ó U", BoxIcon::Information);
    } else if (v_.valFis <= Money{}) {
        display();
        dialogs().message("Debe Ingresar Valuación Fiscal!", BoxIcon::Information);
    }
    revalue();
    display();
}

void WCARGAPADRONMODIF::leavePrice() {
    readBoxes();
    revalue();
    display();
    // The price is reported missing only when the operation's code requires one.
    if (v_.precCon <= Money{} && PriceRequired(operaNro_))
        dialogs().message("No tiene Precio de Operación", BoxIcon::Information);
}

// Example: with type "R", valuation 0 and price 500, the VIR stays at its last value, and the base
// is still taken from that VIR and 500.
void WCARGAPADRONMODIF::revalue() {
    // The VIR follows type, valuation and share as soon as they give one, and the base follows
    // the VIR and the price, whatever order the boxes were filled in: the screen shows what a save
    // stores.
    if (IsPropertyType(v_.tInmue) && v_.valFis > Money{})
        v_.vir = ReferenceValuation(v_.tInmue, v_.valFis, v_.parteInd);
    v_.importe = FinalBase(v_.vir, v_.precCon, operaNro_);
}

bool WCARGAPADRONMODIF::save() {
    readBoxes();
    // VIR and base from the values on screen now, whatever box was left last.
    revalue();
    display();

    // Each refusal gets its own message box, followed by a final "No Graba". The form then stays
    // open and nothing is written.
    const std::vector<std::string> refusals = CheckParcelForSave(v_);
    for (const std::string& message : refusals) {
        display();
        dialogs().message(message, BoxIcon::Information);
    }
    if (!refusals.empty()) {
        display();
        dialogs().message("No Graba", BoxIcon::Information);
        display();
        return false;
    }

    const ParcelWritten written = PGRABADATOSPADRON(ctx(), deed(), group_, line_, v_, operaNro_);
    // A failed write keeps group_ and line_ as they came and leaves the form open to try again.
    if (written.outcome != db::RecordOutcome::Done) {
        TellNotWritten(dialogs(), written.outcome);
        return false;
    }
    // The store hands back the group and line it used. For an insert these identify the new
    // parcel, and GXObjDsp returns them to the caller.
    group_ = written.group;
    line_ = written.line;
    groupCreated_ = written.groupCreated;
    askClose();
    return true;
}

void WCARGAPADRONMODIF::Gx_Enter_exec() {
    // Enter only reads the boxes and shows them again. It does not recompute the VIR or the base.
    readBoxes();
    display();
}

}  // namespace tarvi::operations
