#include "payments/ui/WCARGAPAGO.h"

#include "common/Format.h"
#include "payments/DeedRows.h"
#include "payments/Slips.h"
#include "payments/ui/DeedParams.h"
#include "payments/ui/FormPlaces.h"
#include "payments/ui/SlipAmountRows.h"
#include "payments/ui/SlipRead.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/Pictures.h"
#include "shell/ShowDbError.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tarvi::payments {

using shell::MakeButton;

namespace {

// How much lower than designed the payment's boxes stand: room for the amount the payment
// stores, the deed's total and the note between them and the slip number.
constexpr int kLower = 1545;

QLabel* Label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height) {
    auto* label = shell::MakeLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    Place(label, left, top, width, height);
    return label;
}

// A payment stored for what its slip asked while the deed's total moved meanwhile.
std::string TotalMovedText(const SlipState& paid) {
    return "Se grabaron los datos del pago por " + FormatPicture(paid.amount, kSlipAmountPicture) +
           ", el Importe de la Boleta. El Total de la Escritura cambió en otra estación de trabajo y es ahora " +
           FormatPicture(paid.total, kSlipAmountPicture) + ": la Declaración Jurada liquida la diferencia.";
}

}  // namespace

WCARGAPAGO::WCARGAPAGO() : FormBase(QString::fromLatin1(kName), QStringLiteral("CargaPago")) {
    setWindowTitle(QStringLiteral("Carga Datos del Pago"));
    setDesignedSize(5175, 2175 + kLower);
    countTypingAsWork();
    background_ = new shell::BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"), QStringLiteral("bmp2"));

    Place(Rectangle(this, "Cuad_1", shell::PanelColour(), Qt::black), 210, 330, 3915, 1560 + kLower);
    Place(Rectangle(this, "Rect12", QColor(195, 195, 195), QColor(64, 64, 64)), 4245, 330, 810, 1560 + kLower);

    // The slip number's box begins at 3195: a wider face than the designed one ran the text into it.
    auto* slipLabel = shell::MakeLabel(QStringLiteral("Nro Boleta de Pago Anticipado"), this);
    slipLabel->setObjectName(QStringLiteral("lbl4"));
    slipLabel->setStyleSheet(QStringLiteral("color: white;"));
    PlaceBefore(slipLabel, 375, 480, 3195, 195);
    amounts_ = std::make_unique<SlipAmountRows>(this, "lblImporte", "edtGXVPcabbolimporte");
    amounts_->place(375, 945, 3975, 420, 600);
    Label(this, "lbl6", QStringLiteral("Fecha de Pago"), 375, 1005 + kLower, 1305, 195);
    Label(this, "lbl8", QStringLiteral("Nro Liquidación"), 375, 1530 + kLower, 1350, 195);
    Label(this, "lbl10", QStringLiteral("/"), 3285, 1530 + kLower, 105, 195);

    edtGXVPcabboleta_ = new shell::NumberBox(QStringLiteral("edtGXVPcabboleta"), 6, 0, "#####0;-####0", this);
    shell::ShowOnly(edtGXVPcabboleta_);
    Place(edtGXVPcabboleta_, 3195, 420, 780, 315);
    edtGXVPcabbolfpago_ = new shell::DateBox(QStringLiteral("edtGXVPcabbolfpago"), this);
    edtGXVPcabbolfpago_->setMaxLength(10);
    Place(edtGXVPcabbolfpago_, 2775, 945 + kLower, 1200, 315);
    edtGXVPcabbolnliq_ = new shell::NumberBox(QStringLiteral("edtGXVPcabbolnliq"), 6, 0, "#####0;-####0", this);
    Place(edtGXVPcabbolnliq_, 2460, 1470 + kLower, 780, 315);
    edtGXVPcabbolaliq_ = new shell::NumberBox(QStringLiteral("edtGXVPcabbolaliq"), 4, 0, "###0;-##0", this);
    Place(edtGXVPcabbolaliq_, 3405, 1470 + kLower, 570, 315);
    for (shell::TextBox* box : {static_cast<shell::TextBox*>(edtGXVPcabboleta_), static_cast<shell::TextBox*>(edtGXVPcabbolfpago_),
                                static_cast<shell::TextBox*>(edtGXVPcabbolnliq_), static_cast<shell::TextBox*>(edtGXVPcabbolaliq_)})
        box->setFont(shell::BoxFont());
    for (shell::NumberBox* box : {edtGXVPcabboleta_, edtGXVPcabbolnliq_, edtGXVPcabbolaliq_})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtGXVPcabbolfpago_->installEventFilter(this);

    Grabo_ = MakeButton(this, "Grabo", QStringLiteral("Grabar"));
    Place(Grabo_, 4335, 450, 615, 615);
    Btn_cancel_ = MakeButton(this, "Btn_cancel", QStringLiteral("Cancelar"));
    Place(Btn_cancel_, 4335, 1155, 615, 615);
    setEscapeButton(Btn_cancel_);
    setTabOrder(edtGXVPcabbolfpago_, edtGXVPcabbolnliq_);
    setTabOrder(edtGXVPcabbolnliq_, edtGXVPcabbolaliq_);

    onClick(Grabo_, [this] { U11V132(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

void WCARGAPAGO::GXObjDsp(std::string& frAV5Maeagen, int& frAV10Pcabes, int& frAV11Pcabes, long& frAV12Pcabes,
                          std::string& frAV13Pcabes, int& frAV15Pcabes, long& frAV7Pcabbol) {
    shell::WaitingEntry<WCARGAPAGO> f;
    if (!f)
        return;
    const DeedParams deed{frAV5Maeagen, frAV10Pcabes, frAV11Pcabes, frAV12Pcabes, frAV13Pcabes, frAV15Pcabes};
    f->deed_ = deed.key();
    f->slip_ = frAV7Pcabbol;
    if (!f.run())
        return;
    deed.give(f->deed_);
    frAV7Pcabbol = f->slip_;
}

std::vector<std::pair<QString, QString>> WCARGAPAGO::ownMenuItems() const {
    return {{QStringLiteral("Grabar"), QStringLiteral("Grabar")}};
}

bool WCARGAPAGO::ownCommand(const QString& id) {
    if (id != QLatin1String("Grabar"))
        return false;
    runEvent([this] { U11V132(); });
    return true;
}

void WCARGAPAGO::gx_Init_all() {
    deed_ = {};
    slip_ = 0;
    state_ = {};
}

void WCARGAPAGO::loadPictures() {
    background_->load();
    shell::SetButtonPicture(Grabo_, QStringLiteral(".\\Grabar.jpg"));
    shell::SetButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void WCARGAPAGO::startEvent() {
    edtGXVPcabbolfpago_->setValue(EmptyDate);
    edtGXVPcabbolnliq_->setIntValue(0);
    edtGXVPcabbolaliq_->setIntValue(0);
    if (!readSlip()) {
        askClose();
        return;
    }
    display();
    edtGXVPcabbolfpago_->setFocus();
}

bool WCARGAPAGO::readSlip() { return ReadSlipInto(ctx(), deed_, state_); }

void WCARGAPAGO::display() {
    edtGXVPcabboleta_->setIntValue(slip_);
    // A deed the file does not hold has no amount to show; its save says it is not found.
    if (state_.outcome == db::RecordOutcome::Done)
        amounts_->show(state_);
    else
        amounts_->clear();
}

bool WCARGAPAGO::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the date box empty asks for the date (a text that is no date the box refuses
    // itself: the form never sees it left). Only a real leave: not the calendar pop-up, another
    // window or the menu (nor the form's way out, which its leave rules never hear of).
    if (watched == edtGXVPcabbolfpago_ && shell::IsUserLeave(watched, event) && !isLoading() &&
        !isUnloaded() &&
        !edtGXVPcabbolfpago_->calendar() && edtGXVPcabbolfpago_->value().isEmpty())
        dialogs().message("Ingrese Fecha de Pago", BoxIcon::Information);
    return FormBase::eventFilter(watched, event);
}

bool WCARGAPAGO::U11V132() {
    const Date paid = edtGXVPcabbolfpago_->value();
    const std::int64_t liquidation = edtGXVPcabbolnliq_->intValue();
    const std::int64_t liquidationYear = edtGXVPcabbolaliq_->intValue();
    bool refused = false;
    // Each check that fails says so, in this order; a negative value is no number either.
    const std::pair<bool, const char*> checks[] = {{paid.isEmpty(), "Ingrese Fecha de Pago"},
                                                   {liquidation <= 0, "Ingrese Nro Liq!"},
                                                   {liquidationYear <= 0, "Ingrese Año Liq!"}};
    for (const auto& [fails, message] : checks)
        if (fails) {
            dialogs().message(message, BoxIcon::Information);
            refused = true;
        }
    if (refused)
        return false;
    SlipState written;
    const db::RecordOutcome outcome = PGRABAPAGOBOLETA(ctx(), deed_, static_cast<int>(liquidationYear), paid,
                                                       static_cast<long>(liquidation), state_, &written);
    // NoAction: the deed or its statement is gone, or could not be read: said, and the dialog
    // stays open as for any save the file did not take.
    if (outcome == db::RecordOutcome::NoAction)
        return false;
    if (outcome == db::RecordOutcome::Changed) {
        changedMeanwhile();
        return false;
    }
    if (outcome == db::RecordOutcome::Locked) {
        // Held past the wait: said as every refused task says it.
        shell::ShowDbError(dialogs(), db::kErrLocked);
        return false;
    }
    if (outcome != db::RecordOutcome::Done) {
        dialogs().message(NotWrittenMessage(db(), "No se pudieron grabar los datos del pago", outcome),
                          outcome == db::RecordOutcome::Presented ? BoxIcon::Information : BoxIcon::Critical);
        return false;
    }
    // Stored what the slip asked; lines added or deleted elsewhere since the dialog showed the
    // deed moved its total, and the statement settles the difference.
    if (RoundHalfUp(written.total, 2) != RoundHalfUp(state_.total, 2))
        dialogs().message(TotalMovedText(written), BoxIcon::Information);
    askClose();
    return true;
}

void WCARGAPAGO::changedMeanwhile() {
    const SlipState seen = state_;
    if (!readSlip())
        return;
    display();
    if (state_.annulled && !seen.annulled) {
        // A deed made "Sin Efecto" counts nothing paid in advance: the payment is not stored.
        dialogs().message("La Escritura fue dejada Sin Efecto en otra estación de trabajo mientras se cargaba el "
                          "pago: no se grabaron los datos del pago.",
                          BoxIcon::Information);
        askClose();
        return;
    }
    if (state_.paid()) {
        // Stored on another workstation: the payment data can be stored only once.
        dialogs().message(AlreadyPaidText(state_), BoxIcon::Information);
        askClose();
        return;
    }
    const std::string amount = FormatPicture(state_.amount, kSlipAmountPicture);
    // A slip printed again records its amount; with none recorded the payment pays the deed's
    // total, which lines added or deleted elsewhere changed.
    const bool printedAgain = state_.recorded != seen.recorded && !state_.recorded.isZero();
    dialogs().message(printedAgain ? "El Importe de la Boleta cambió: se imprimió nuevamente por " + amount +
                                         ". Verifique el Importe y Grabe nuevamente."
                                   : "El Total de la Escritura cambió en otra estación de trabajo: el Importe a "
                                     "pagar es ahora " + amount + ". Verifique el Importe y Grabe nuevamente.",
                      BoxIcon::Information);
}

}  // namespace tarvi::payments
