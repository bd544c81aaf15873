#include "payments/ui/WPAGOSADELANTADOS.h"

#include "common/Format.h"
#include "payments/Slips.h"
#include "payments/ui/DeedParams.h"
#include "payments/ui/FormPlaces.h"
#include "payments/ui/PaymentsPrint.h"
#include "payments/ui/SlipAmountRows.h"
#include "payments/ui/SlipRead.h"
#include "payments/ui/WCARGAPAGO.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/Pictures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tarvi::payments {

using shell::MakeButton;
using shell::MakeLabel;

namespace {

// How much lower than designed the buttons stand: room for the deed's total and the note.
constexpr int kLower = 1050;

constexpr const char* kPeriodClosed =
    "Solo puede Emitir Boletas de Pago hasta un día antes del vencimiento del Periodo!";
constexpr const char* kReprintQuestion = "Desea ReImprimir Boleta de Pago Anticipado?";

std::string SlipNumberText(long slip) { return Trim(FormatFixed(std::int64_t{slip}, 6, 0)); }

// The print recorded nothing: the deed was paid (on another workstation) while its slip was
// being printed, and the slip in the person's hands may ask another amount than the one paid.
std::string PaidMeanwhileText(long slip, const SlipState& paid) {
    return "La Boleta Nro:" + SlipNumberText(slip) +
           " fue pagada mientras se imprimía! Importe pagado:" +
           FormatPicture(paid.amount, kSlipAmountPicture) + " - Fecha de Pago:" +
           FormatDateText(paid.paidOn, "dd/mm/yy") + ". La Boleta impresa no debe pagarse.";
}

shell::NumberBox* LockedNumber(QWidget* parent, const char* name, int digits, int decimals, const char* picture) {
    auto* box = new shell::NumberBox(QString::fromLatin1(name), digits, decimals, picture, parent);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shell::ShowOnly(box);
    box->setFont(shell::BoxFont());
    return box;
}

}  // namespace

WPAGOSADELANTADOS::WPAGOSADELANTADOS() : FormBase(QString::fromLatin1(kName), QStringLiteral("PagosAdelantados")) {
    setWindowTitle(QStringLiteral("Pagos Anticipados"));
    // Taller and wider than designed: the panel holds the slip's amount, the deed's total under
    // it, and what a difference between them means; boxes wide enough for any total.
    setDesignedSize(5025, 3135 + kLower);
    background_ = new shell::BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"), QStringLiteral("bmp2"));

    Place(Rectangle(this, "Rect8", shell::PanelColour(), Qt::black), 465, 135, 4005, 1575 + kLower);
    Place(Rectangle(this, "Rect3", QColor(195, 195, 195), QColor(64, 64, 64)), 465, 1860 + kLower, 4005, 930);
    Place(Rectangle(this, "Rect10", Qt::black, Qt::black), 480, 555, 3975, 15);
    Place(Rectangle(this, "Rect18", Qt::black, Qt::black), 465, 1110, 4005, 15);

    auto* lbl9 = new QLabel(QStringLiteral("Nro Escritura"), this);
    lbl9->setObjectName(QStringLiteral("lbl9"));
    lbl9->setFont(QFont(QStringLiteral("Tahoma"), 12, QFont::Bold));
    lbl9->setStyleSheet(QStringLiteral("color: white;"));
    Place(lbl9, 1725, 210, 1590, 285);

    edtGXVPcabespro_ = new shell::TextBox(QStringLiteral("edtGXVPcabespro"), this);
    edtGXVPcabespro_->setMaxLength(1);
    shell::ShowOnly(edtGXVPcabespro_);
    edtGXVPcabespro_->setFont(shell::BoxFont());
    Place(edtGXVPcabespro_, 1110, 660, 255, 315);
    edtGXVPcabesnro_ = LockedNumber(this, "edtGXVPcabesnro", 6, 0, "#####0;-####0");
    Place(edtGXVPcabesnro_, 1530, 660, 780, 315);
    edtGXVPcabesano_ = LockedNumber(this, "edtGXVPcabesano", 4, 0, "###0;-##0");
    Place(edtGXVPcabesano_, 2475, 660, 570, 315);
    edtGXVPcabesbis_ = LockedNumber(this, "edtGXVPcabesbis", 3, 0, "##0;-#0");
    Place(edtGXVPcabesbis_, 3255, 660, 465, 315);
    const std::pair<const char*, int> dashes[] = {{"lbl15", 1425}, {"lbl16", 2355}, {"lbl17", 3120}};
    for (const auto& [name, left] : dashes) {
        auto* dash = MakeLabel(QStringLiteral("-"), this);
        dash->setObjectName(QString::fromLatin1(name));
        Place(dash, left, 720, 105, 195);
    }
    amounts_ = std::make_unique<SlipAmountRows>(this, "lbl19", "edtGXVPcabtotalsel");
    amounts_->place(615, 1245, 4320, 420, 600);

    Btn_refresh4_ = MakeButton(this, "Btn_refresh4", QStringLiteral("Boleta"));
    Place(Btn_refresh4_, 630, 2025 + kLower, 645, 645);
    Btn_refresh3_ = MakeButton(this, "Btn_refresh3", QStringLiteral("Imprimir"));
    Place(Btn_refresh3_, 1635, 2010 + kLower, 645, 645);
    Btn_pago_ = MakeButton(this, "Btn_pago", QStringLiteral("Pago"));
    Place(Btn_pago_, 2640, 2010 + kLower, 645, 645);
    Btn_cancel_ = MakeButton(this, "Btn_cancel", QStringLiteral("Cancelar"));
    Place(Btn_cancel_, 3645, 2010 + kLower, 645, 645);
    setEscapeButton(Btn_cancel_);

    onClick(Btn_refresh4_, [this] { U11V162(); });
    onClick(Btn_refresh3_, [this] { U12V162(); });
    onClick(Btn_pago_, [this] { U13V162(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

void WPAGOSADELANTADOS::GXObjDsp(std::string& frAV8Maeagen, int& frAV9Pcabesa, int& frAV10Pcabes,
                                 long& frAV11Pcabes, std::string& frAV12Pcabes, int& frAV18Pcabes,
                                 Date& frAV13Decfec, long& frAV15Pcabbo, Money& frAV16Pcabto, Date& frAV17Pcabbo) {
    shell::WaitingEntry<WPAGOSADELANTADOS> f;
    if (!f)
        return;
    const DeedParams deed{frAV8Maeagen, frAV9Pcabesa, frAV10Pcabes, frAV11Pcabes, frAV12Pcabes, frAV18Pcabes};
    f->deed_ = deed.key();
    f->due_ = frAV13Decfec;
    f->slipIn_ = f->slip_ = frAV15Pcabbo;
    f->total_ = frAV16Pcabto;
    f->paid_ = frAV17Pcabbo;
    if (!f.run())
        return;
    // The panel changes none of its parameters: the drawn number stays in the panel.
    deed.give(f->deed_);
    frAV13Decfec = f->due_;
    frAV15Pcabbo = f->slipIn_;
    frAV16Pcabto = f->total_;
    frAV17Pcabbo = f->paid_;
}

std::vector<std::pair<QString, QString>> WPAGOSADELANTADOS::ownMenuItems() const {
    return {{QStringLiteral("Boleta"), QStringLiteral("Boleta")},
            {QStringLiteral("CargaPago"), QStringLiteral("CargaPago")},
            {QStringLiteral("Imprimir"), QStringLiteral("Imprimir")}};
}

bool WPAGOSADELANTADOS::ownCommand(const QString& id) {
    // The commands run whether or not their button is enabled.
    if (id == QLatin1String("Boleta"))
        runEvent([this] { U11V162(); });
    else if (id == QLatin1String("CargaPago"))
        runEvent([this] { U13V162(); });
    else if (id == QLatin1String("Imprimir"))
        runEvent([this] { U12V162(); });
    else
        return false;
    return true;
}

void WPAGOSADELANTADOS::gx_Init_all() {
    deed_ = {};
    slipIn_ = slip_ = 0;
    due_ = paid_ = EmptyDate;
    total_ = Money{};
    state_ = {};
}

void WPAGOSADELANTADOS::loadPictures() {
    background_->load();
    shell::SetButtonPicture(Btn_refresh4_, QStringLiteral(".\\GENERARARCHIVO.JPG"));
    shell::SetButtonPicture(Btn_refresh3_, QStringLiteral(".\\Imprimir1.bmp"));
    shell::SetButtonPicture(Btn_pago_, QStringLiteral(".\\Pago.jpg"));
    shell::SetButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void WPAGOSADELANTADOS::startEvent() {
    // Without a slip there is nothing to print or pay: those buttons stay off for the panel's life.
    if (slipIn_ == 0) {
        Btn_refresh3_->setEnabled(false);
        Btn_pago_->setEnabled(false);
    }
    Btn_refresh4_->setToolTip(QStringLiteral("Genera Nro Boleta"));
    Btn_refresh3_->setToolTip(QStringLiteral("Imprime Boleta"));
    Btn_pago_->setToolTip(QStringLiteral("Carga Datos del Pago"));
    Btn_cancel_->setToolTip(QStringLiteral("Cancelar"));
    state_ = {};
    state_.slip = slipIn_;
    state_.paidOn = paid_;
    state_.amount = state_.total = total_;
    if (!readSlip()) {
        askClose();
        return;
    }
    display();
}

// A deed the file does not hold (another workstation deleted it) keeps what the panel has.
bool WPAGOSADELANTADOS::readSlip() { return ReadSlipInto(ctx(), deed_, state_); }

void WPAGOSADELANTADOS::display() {
    edtGXVPcabespro_->setValue(TrimRight(deed_.protocol));
    edtGXVPcabesnro_->setIntValue(deed_.number);
    edtGXVPcabesano_->setIntValue(deed_.year);
    edtGXVPcabesbis_->setIntValue(deed_.bis);
    amounts_->show(state_);
}

DeedKey WPAGOSADELANTADOS::deed() const { return deed_; }

bool WPAGOSADELANTADOS::periodOpen() {
    if (due_.dayNumber() - ctx().today().dayNumber() >= 1)
        return true;
    dialogs().message(kPeriodClosed, BoxIcon::Information);
    return false;
}

void WPAGOSADELANTADOS::print() {
    SlipPrint printed;
    callForm([this, &printed] { printed = RunRPAGOADELANTADO(deed()); });
    // Whatever the destination, the slip now in the person's hands is what the payment pays.
    bool known = false;
    if (printed.delivered && printed.slip > 0 && !printed.paid) {
        const SlipState recorded = PGRABAIMPORTEBOLETA(ctx(), deed(), printed.slip, printed.amount);
        known = recorded.outcome == db::RecordOutcome::Done || recorded.outcome == db::RecordOutcome::NoAction;
        if (known)
            state_ = recorded;
        if (known && recorded.paid())
            dialogs().message(PaidMeanwhileText(printed.slip, recorded), BoxIcon::Information);
    }
    if (!known)
        (void)readSlip();
    if (!isUnloaded() && isEnabled())
        setFocus();
}

void WPAGOSADELANTADOS::reprint() {
    if (!due_.isEmpty() && periodOpen())
        print();
}

void WPAGOSADELANTADOS::U11V162() {
    if (slip_ != 0) {
        dialogs().message("Ya tiene Generada Boleta Nro:" + SlipNumberText(slip_), BoxIcon::Information);
        return;
    }
    if (!dialogs().ask("Esta por Generar un Pago Anticipado. Confirma?", false) || due_.isEmpty())
        return;
    if (!periodOpen())
        return;
    const SlipDraw drawn = PGENERABOLETA(ctx(), deed());
    if (drawn.outcome == db::RecordOutcome::Changed && drawn.held > 0) {
        // Numbered at another workstation since this panel read the deed: that number is the
        // deed's slip, the one a person may pay; it is offered for a reprint, never replaced.
        slip_ = drawn.held;
        if (dialogs().ask("La Escritura ya tiene Generada Boleta Nro:" + SlipNumberText(slip_) +
                              " en otra estación de trabajo. " + kReprintQuestion,
                          false))
            reprint();
        else
            (void)readSlip();
        display();
        return;
    }
    // Only a number really written is printed: a failed draw has said why. A deed emptied,
    // annulled or deleted elsewhere is shown as it now stands, not with the total it had.
    if (drawn.number == 0) {
        if (drawn.outcome == db::RecordOutcome::Changed && readSlip())
            display();
        return;
    }
    slip_ = drawn.number;
    print();
    display();
}

void WPAGOSADELANTADOS::U12V162() {
    if (slip_ <= 0)
        return;
    if (dialogs().ask(kReprintQuestion, false))
        reprint();
    display();
}

void WPAGOSADELANTADOS::U13V162() {
    if (state_.paid()) {
        dialogs().message(AlreadyPaidText(state_), BoxIcon::Information);
        return;
    }
    if (dialogs().ask("Esta por Grabar Datos del Pago Anticipado. Confirma?", false)) {
        callForm([this] {
            DeedKey k = deed_;
            long slip = slip_;
            WCARGAPAGO::GXObjDsp(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, slip);
        });
    }
    askClose();
}

}  // namespace tarvi::payments
