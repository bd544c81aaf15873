/*
 * Builds the "Nueva Declaración" form, whose only editable boxes are the year and the month, and
 * which saves either a period's first statement or a rectification of it. Leaving the year or
 * month box copies both values into the form and redraws it, and leaving the month also runs
 * checkPeriod. checkPeriod sets exists_, found_, decSec_ and decFecVenc_, then marks the check as
 * held in checked_. save rereads the boxes, and reruns the check when they changed since it ran.
 * It then sends sequence 0 to PGRABANUEVADDJJ and any higher sequence to PGENERARECTIF, and tells
 * the user the outcome. GXObjDsp opens the form for one agent and waits for it to close.
 */
#include "statements/ui/WNUEVADECLA.h"

#include "calendar/PeriodDueDate.h"
#include "common/Format.h"
#include "db/Recordset.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/Pictures.h"
#include "statements/Footing.h"
#include "statements/Periods.h"
#include "statements/Rectification.h"
#include "statements/ui/PanelPieces.h"
#include "statements/ui/TellFailure.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::statements {

namespace {
// The highest rectification sequence save accepts, to match the figure in
// kMsgTooManyRectifications: a proposed sequence of 10 gets that message and nothing is saved.
constexpr int kMaxSequence = 9;

void Lock(QLineEdit* box) {
    shell::ShowOnly(box);
}
}  // namespace

WNUEVADECLA::WNUEVADECLA() : FormBase(QString::fromLatin1(kName), QStringLiteral("Nueva")) {
    setWindowTitle(QStringLiteral("Nueva Declaración"));
    setDesignedSize(8400, 1800);
    countTypingAsWork();
    background_ = new shell::BackgroundPicture(this);

    auto* band = shell::MakePanel(this, shell::PanelColour(), shell::PanelColour());
    edtGXA7_ = new shell::UpperBox(QStringLiteral("edtGXA7"), band);
    edtGXA7_->setMaxLength(40);
    edtGXA4_ = new shell::UpperBox(QStringLiteral("edtGXA4"), band);
    edtGXA4_->setMaxLength(10);
    edtGXVDecano_ = new shell::NumberBox(QStringLiteral("edtGXVDecano"), 4, 0, "###0;-##0", band);
    edtGXVDecmes_ = new shell::NumberBox(QStringLiteral("edtGXVDecmes"), 2, 0, "#0;-0", band);
    edtGXVDecsec_ = new shell::NumberBox(QStringLiteral("edtGXVDecsec"), 1, 0, "0", band);
    edtGXVVenfecha_ = new shell::DateBox(QStringLiteral("edtGXVVenfecha"), band);
    // Agent name, agent code, sequence and due date are display-only: only startEvent and
    // checkPeriod set them, through display().
    for (QLineEdit* box : {static_cast<QLineEdit*>(edtGXA7_), static_cast<QLineEdit*>(edtGXA4_),
                           static_cast<QLineEdit*>(edtGXVDecsec_), static_cast<QLineEdit*>(edtGXVVenfecha_)})
        Lock(box);
    for (QLineEdit* box : {static_cast<QLineEdit*>(edtGXVDecano_), static_cast<QLineEdit*>(edtGXVDecmes_),
                           static_cast<QLineEdit*>(edtGXVDecsec_)})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* g = new QGridLayout(band);
    g->addWidget(shell::MakeLabel(QStringLiteral("Agente"), band), 0, 0);
    g->addWidget(edtGXA7_, 0, 1, 1, 5);
    g->addWidget(edtGXA4_, 0, 6, 1, 2);
    g->addWidget(shell::MakeLabel(QStringLiteral("Año"), band), 1, 0);
    g->addWidget(edtGXVDecano_, 1, 1);
    g->addWidget(shell::MakeLabel(QStringLiteral("Mes"), band), 1, 2);
    g->addWidget(edtGXVDecmes_, 1, 3);
    g->addWidget(shell::MakeLabel(QStringLiteral("Sec."), band), 1, 4);
    g->addWidget(edtGXVDecsec_, 1, 5);
    g->addWidget(shell::MakeLabel(QStringLiteral("Vencimiento"), band), 1, 6);
    g->addWidget(edtGXVVenfecha_, 1, 7);

    auto* buttonPanel = shell::MakePanel(this, QColor(195, 195, 195), QColor(64, 64, 64));
    Grabo_ = shell::MakeButton(buttonPanel, "Grabo", {}, QStringLiteral("Grabar"));
    Btn_cancel_ = shell::MakeButton(buttonPanel, "Btn_cancel", {}, QStringLiteral("Cancelar"));
    setEscapeButton(Btn_cancel_);
    auto* buttons = new QVBoxLayout(buttonPanel);
    for (QPushButton* b : {Grabo_, Btn_cancel_}) {
        b->setMinimumSize(48, 40);
        buttons->addWidget(b);
    }

    auto* main = new QHBoxLayout(this);
    main->addWidget(band, 1);
    main->addWidget(buttonPanel);
    // Tab runs year, month, Cancel, Save, skipping the locked boxes, so tabbing out of the month
    // reaches eventFilter and runs the period check before either button.
    setTabOrder(edtGXVDecano_, edtGXVDecmes_);
    setTabOrder(edtGXVDecmes_, Btn_cancel_);
    setTabOrder(Btn_cancel_, Grabo_);

    edtGXVDecano_->installEventFilter(this);
    edtGXVDecmes_->installEventFilter(this);
    onClick(Grabo_, [this] { save(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

// When the waiting entry cannot be made, or run() returns false, the caller's agent is left as it
// was.
void WNUEVADECLA::GXObjDsp(std::string& frAV8Maeagen) {
    shell::WaitingEntry<WNUEVADECLA> f;
    if (!f)
        return;
    f->agent_ = frAV8Maeagen;
    if (!f.run())
        return;
    frAV8Maeagen = f->agent_;
}

std::vector<std::pair<QString, QString>> WNUEVADECLA::ownMenuItems() const {
    return {{QStringLiteral("Grabo"), QStringLiteral("Grabo")}};
}

// The "Grabo" menu item runs the same save as the button, inside runEvent like the other events.
bool WNUEVADECLA::ownCommand(const QString& id) {
    if (id != QLatin1String("Grabo"))
        return false;
    runEvent([this] { save(); });
    return true;
}

void WNUEVADECLA::gx_Init_all() {
    agentName_.clear();
    // checked_ starts false, so a save made before leaving the month box runs the check itself.
    decAno_ = decMes_ = decSec_ = 0;
    decFecVenc_ = EmptyDate;
    exists_ = found_ = 0;
    checked_ = false;
}

void WNUEVADECLA::loadPictures() {
    background_->load();
    SetPictureOrCaption(Grabo_, QStringLiteral(".\\Grabar.jpg"), QStringLiteral("Grabar"));
    SetPictureOrCaption(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Cancelar"));
}

void WNUEVADECLA::startEvent() {
    edtGXVDecano_->setEnabled(true);
    edtGXVDecmes_->setEnabled(true);
    db::Recordset rs(db(), "MAESTRO", "IMAESTRO");
    // A ">=" seek lands on the next code when the agent is absent, so the trimmed codes are
    // compared to keep another agent's name off the form.
    if (rs.isOpen() && rs.seek(">=", {db::Value{agent_}}) && TrimRight(rs.text("MaeAgente")) == TrimRight(agent_))
        agentName_ = TrimRight(rs.text("MaeNombre"));
    edtGXVDecano_->setFocus();
}

void WNUEVADECLA::display() {
    edtGXA7_->setValue(ToUpper(agentName_));
    // The code is shown only beside a name that was found; an unknown agent leaves both boxes
    // empty.
    edtGXA4_->setValue(agentName_.empty() ? std::string{} : ToUpper(TrimRight(agent_)));
    edtGXVDecano_->setIntValue(decAno_);
    edtGXVDecmes_->setIntValue(decMes_);
    edtGXVDecsec_->setIntValue(decSec_);
    edtGXVVenfecha_->setValue(decFecVenc_);
}

void WNUEVADECLA::Gx_Enter_exec() { display(); }

void WNUEVADECLA::readPeriodBoxes() {
    const int year = static_cast<int>(edtGXVDecano_->intValue());
    const int month = static_cast<int>(edtGXVDecmes_->intValue());
    // For example, a check held for 2024/3 followed by the month typed as 4 clears checked_, so
    // the save checks 2024/4 again.
    if (year != decAno_ || month != decMes_)
        checked_ = false;  // the check held was of another period
    decAno_ = year;
    decMes_ = month;
}

bool WNUEVADECLA::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a box while the form is being unloaded starts nothing; leaving the year only takes
    // the value, the check waits for the month or the save.
    if (shell::IsUserLeave(watched, event) && !isUnloaded() && (watched == edtGXVDecano_ || watched == edtGXVDecmes_)) {
        const bool month = watched == edtGXVDecmes_;
        runEvent([this, month] {
            readPeriodBoxes();
            display();
            if (month)
                checkPeriod();
        });
    }
    return FormBase::eventFilter(watched, event);
}

void WNUEVADECLA::checkPeriod() {
    // Sequence 0 asks about the period's base statement.
    const StatementKey period{agent_, decAno_, decMes_, 0};
    const db::RecordOutcome existing = PVALIDAPERIODO(ctx(), period);
    // On a failed read the user has been told, and the flags and the boxes are left as they were.
    if (!TellFailure(db(), dialogs(), existing, "No se pudo verificar el Periodo."))
        return;
    exists_ = existing == db::RecordOutcome::Done ? 1 : 0;
    checked_ = true;
    if (exists_ == 1) {
        // Declining leaves exists_ at 1, so a later save refuses with kMsgPeriodExists.
        if (!dialogs().ask("Ya existe Periodo!. Genera Rectificativa?", false, BoxIcon::Question))
            return;
        const NextSequence next = PBUSCAPERIODO(ctx(), agent_, decAno_, decMes_, decSec_);
        if (!TellFailure(db(), dialogs(), next.outcome, "No se pudo proponer la Rectificativa.")) {
            checked_ = false;  // no sequence was read: nothing to save
            return;
        }
        decSec_ = next.sequence;
        int failed = 0;
        calendar::PTRAEVENC(ctx(), agent_, decAno_, decMes_, decFecVenc_, failed);  // a rectification goes on without
        // With a sequence proposed, exists_ 0 and found_ 1 let save pass, and decSec_ above 0
        // sends it to PGENERARECTIF.
        if (next.found) {
            exists_ = 0;
            found_ = 1;
            display();
        } else {
            // found_ 0 makes save refuse the rectification.
            found_ = 0;
            dialogs().message("No existe Periodo!", BoxIcon::Information);
        }
        return;
    }
    int failed = 0;
    calendar::PTRAEVENC(ctx(), agent_, decAno_, decMes_, decFecVenc_, failed);
    // The base statement needs a due date; without one the form asks to close, and a save in
    // progress stops on closeAsked().
    if (failed != 0) {
        dialogs().message("Actualize Tabla de Fechas Vencimiento!", BoxIcon::Information);
        askClose();
        return;
    }
    // exists_ 0, found_ 1 and sequence 0 send the save to PGRABANUEVADDJJ.
    found_ = 1;
    decSec_ = 0;
    display();
}

void WNUEVADECLA::save() {
    readPeriodBoxes();
    if (!checked_) {
        checkPeriod();
        // The check may have asked to close (no due date), and then nothing is saved.
        if (closeAsked())
            return;
    }
    // The form is asked to close whatever follows; the messages below are still shown.
    askClose();
    if (!checked_)
        return;  // the check could not read the period, and said why
    if (exists_ != 0 || found_ != 1) {
        dialogs().message(kMsgPeriodExists, BoxIcon::Information);
        return;
    }
    const StatementKey key{agent_, decAno_, decMes_, decSec_};
    db::RecordOutcome outcome = db::RecordOutcome::Done;
    Lack lack = Lack::None;
    if (decSec_ != 0) {
        if (decSec_ > kMaxSequence) {
            dialogs().message(kMsgTooManyRectifications, BoxIcon::Information);
            return;
        }
        const Rectification made = PGENERARECTIF(ctx(), key, decFecVenc_);
        // A deed of the period that already sits in another statement stops the rectification; the
        // message names it by protocol, number/year and bis.
        if (made.clashingDeed) {
            const DeedKey& d = *made.clashingDeed;
            dialogs().message("Ya existe la Escritura " + TrimRight(d.protocol) + " " + std::to_string(d.number) + "/" +
                                  std::to_string(d.year) + " Bis " + std::to_string(d.bis) +
                                  " en otra Declaración. No se generó la Rectificativa.",
                              BoxIcon::Information);
            return;
        }
        outcome = made.outcome;
        lack = made.lack;
    } else {
        outcome = PGRABANUEVADDJJ(ctx(), key, decFecVenc_, &lack);
    }
    // Reporting order: a lack first, then a duplicate as the period existing, then NoAction on a
    // rectification as the limit reached; any other outcome goes to TellFailure with the save's
    // message.
    if (Gone(lack))
        TellLack(db(), dialogs(), lack, "No se grabó la Declaración Jurada.");
    else if (outcome == db::RecordOutcome::Duplicate)
        dialogs().message(kMsgPeriodExists, BoxIcon::Information);
    else if (outcome == db::RecordOutcome::NoAction && decSec_ > 0)
        dialogs().message(kMsgTooManyRectifications, BoxIcon::Information);
    else
        TellFailure(db(), dialogs(), outcome, "No se grabó la Declaración Jurada.");
}

}  // namespace tarvi::statements
