/*
 * Shows and stores one taxpayer's data: a title for the mode, an agent chosen by name, a name, an
 * identification type and a number, all written through PGRABAPADRON. GXObjDsp opens the form,
 * hands it the taxpayer number and mode (1 new, 2 modify, 3 delete), and copies both back once it
 * has run. startEvent sets the record's number and title and, for modes 2 and 3, reads the stored
 * record before the first display. fields_ binds every box, so readBoxes and display copy values
 * between the boxes and rec_. Leaving the number box checks only the number; save checks the whole
 * record and closes the form only when the write reports Done.
 */
#include "registries/ui/WDATOSCONTRIB.h"

#include "common/Format.h"
#include "db/BusyRefusal.h"
#include "db/Recordset.h"
#include "registries/TaxpayerChecks.h"
#include "registries/ui/RegistryWidgets.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/IdNumberBox.h"
#include "shell/Pictures.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tarvi::registries {

WDATOSCONTRIB::WDATOSCONTRIB() : FormBase(QString::fromLatin1(kName), QStringLiteral("Contrib")) {
    setWindowTitle(QStringLiteral("Datos del Contribuyente"));
    setDesignedSize(10440, 3390);
    countTypingAsWork();
    background_ = new BackgroundPicture(this);

    using R = TaxpayerRecord;
    // The title is a form value, not a member of the record, and is only shown.
    edtGXVTitulo_ = fields_.bindShown(new shell::TextBox(QStringLiteral("edtGXVTitulo"), this), &title_);
    shell::ShowOnly(edtGXVTitulo_);
    edtGXVTitulo_->setMaxLength(14);
    edtGXVTitulo_->setFont(QFont(QStringLiteral("Courier New"), 14, QFont::Bold));
    edtGXVTitulo_->setStyleSheet(QStringLiteral("color: blue;"));

    auto* panel = MakePanel(this);
    auto* heading = new QLabel(QStringLiteral("D a t o s    P e r s o n a l e s"), panel);
    heading->setFont(QFont(QStringLiteral("Tahoma"), 11, QFont::Bold));
    heading->setStyleSheet(QStringLiteral("color: white;"));
    dynGXVMaeagente_ = new QComboBox(panel);
    dynGXVMaeagente_->setObjectName(QStringLiteral("dynGXVMaeagente"));
    dynGXVMaeagente_->setEditable(false);
    // The agents by name, each entry keyed by its agent number. Without a chosen entry the
    // agent stays as read (empty, or one no longer in the list).
    fields_.bindWith(
        dynGXVMaeagente_, &R::maeAgente,
        [](QComboBox* box, const std::string& agent) {
            // The stored number is right-trimmed to match the trimmed numbers the list was loaded
            // with; findData gives -1 when the agent is empty or missing, which clears the
            // selection.
            box->setCurrentIndex(box->findData(QString::fromStdString(TrimRight(agent))));
        },
        [](QComboBox* box, std::string& agent) {
            if (box->currentIndex() >= 0)
                agent = box->currentData().toString().toStdString();
        });
    edtGXVPadronnomcont_ =
        fields_.bind(new shell::UpperBox(QStringLiteral("edtGXVPadronnomcont"), panel), &R::padronNomCont);
    edtGXVPadronnomcont_->setMaxLength(40);
    edtGXVPadronnomcont_->setFileText(QStringLiteral("Apellido Nombre / R.S."));
    cmbGXVPadrontipo_ = new QComboBox(panel);
    cmbGXVPadrontipo_->setObjectName(QStringLiteral("cmbGXVPadrontipo"));
    cmbGXVPadrontipo_->setEditable(false);
    // The three identification types are listed in a fixed order, each keyed by its type code.
    for (int type : {kIdCuit, kIdCuil, kIdCdi})
        cmbGXVPadrontipo_->addItem(QString::fromStdString(TaxpayerIdTypeText(type)),
                                   QVariant::fromValue<qlonglong>(type));
    // No type is chosen until display sets one from the record.
    cmbGXVPadrontipo_->setCurrentIndex(-1);
    fields_.bind(cmbGXVPadrontipo_, &R::padronTipo);
    edtGXVPadroncuitcont_ = fields_.bind(
        new shell::IdNumberBox(QStringLiteral("edtGXVPadroncuitcont"), "##########0", panel), &R::padronCuitCont);
    edtGXVPadroncuitcont_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* g = new QGridLayout(panel);
    g->addWidget(heading, 0, 0, 1, 2);
    g->addWidget(MakeLabel(QStringLiteral("Nombre Agente"), panel), 1, 0);
    g->addWidget(dynGXVMaeagente_, 1, 1);
    g->addWidget(MakeLabel(QStringLiteral("Apellido Nombre / R.S."), panel), 2, 0);
    g->addWidget(edtGXVPadronnomcont_, 2, 1);
    g->addWidget(MakeLabel(QStringLiteral("Tipo Identificación"), panel), 3, 0);
    g->addWidget(cmbGXVPadrontipo_, 3, 1);
    g->addWidget(MakeLabel(QStringLiteral("Nro"), panel), 4, 0);
    g->addWidget(edtGXVPadroncuitcont_, 4, 1);

    Grabo_ = MakeButton(this, "Grabo", QStringLiteral("Grabar"));
    Btn_cancel_ = MakeButton(this, "Btn_cancel", QStringLiteral("Cancelar"));
    setEscapeButton(Btn_cancel_);

    auto* left = new QVBoxLayout;
    left->addWidget(edtGXVTitulo_);
    left->addWidget(panel);
    auto* right = new QVBoxLayout;
    right->addWidget(Grabo_);
    right->addWidget(Btn_cancel_);
    right->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right);

    // Clicking the button calls save directly, while the menu command below goes through runEvent.
    onClick(Grabo_, [this] { save(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

void WDATOSCONTRIB::GXObjDsp(int& frAV14Padron, int& frAV27Xtipo) {
    shell::WaitingEntry<WDATOSCONTRIB> f;
    if (!f)
        return;
    f->frAV14Padron_ = frAV14Padron;
    f->frAV27Xtipo_ = frAV27Xtipo;
    if (!f.run())
        return;
    frAV14Padron = f->frAV14Padron_;
    frAV27Xtipo = f->frAV27Xtipo_;
}

std::vector<std::pair<QString, QString>> WDATOSCONTRIB::ownMenuItems() const {
    return {{QStringLiteral("Grabar"), QStringLiteral("Grabar")}};
}

bool WDATOSCONTRIB::ownCommand(const QString& id) {
    if (id != QLatin1String("Grabar"))
        return false;
    runEvent([this] { save(); });
    return true;
}

void WDATOSCONTRIB::gx_Init_all() {
    // The record and title are cleared so nothing from an earlier taxpayer remains before
    // startEvent fills them.
    rec_ = TaxpayerRecord{};
    title_.clear();
}

void WDATOSCONTRIB::loadCombos() {
    // Every agent by name; the value is its agent number.
    std::vector<std::pair<std::string, std::string>> agents;
    // When the table cannot be opened, the list stays empty and no agent can be chosen.
    db::Recordset rs(db(), "MAESTRO", "IMAESTRO");
    if (rs.isOpen())
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            agents.emplace_back(TrimRight(rs.text("MaeNombre")), TrimRight(rs.text("MaeAgente")));
    // Pairs sort by name and then by number, so ("PEREZ","12") and ("GOMEZ","7") list GOMEZ first.
    std::stable_sort(agents.begin(), agents.end());
    dynGXVMaeagente_->clear();
    for (const auto& [name, number] : agents)
        dynGXVMaeagente_->addItem(QString::fromStdString(name), QString::fromStdString(number));
    dynGXVMaeagente_->setCurrentIndex(-1);
}

void WDATOSCONTRIB::loadPictures() {
    background_->load();
    shell::SetButtonPicture(Grabo_, QStringLiteral(".\\Grabar.jpg"));
    shell::SetButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void WDATOSCONTRIB::startEvent() {
    // The number is set before the read so that the read looks up this taxpayer.
    rec_.padronNro = frAV14Padron_;
    // Any mode other than 1, 2 or 3 leaves the title empty.
    switch (frAV27Xtipo_) {
    case 1: title_ = "NUEVOS DATOS"; break;
    case 2: title_ = "MODIFICA DATOS"; break;
    case 3: title_ = "ELIMINA DATOS"; break;
    default: break;
    }
    if (frAV27Xtipo_ == 2 || frAV27Xtipo_ == 3)
        (void)PGRABAPADRON(ctx(), static_cast<int>(TaxpayerMode::Read), rec_);
    display();
}

void WDATOSCONTRIB::display() { fields_.show(rec_); }

void WDATOSCONTRIB::readBoxes() { fields_.readBack(rec_); }

bool WDATOSCONTRIB::eventFilter(QObject* watched, QEvent* event) {
    // Only the number box is checked on leaving; the event still goes on to the base filter below.
    if (watched == edtGXVPadroncuitcont_ && shell::IsUserLeave(watched, event))
        runEvent([this] { leaveNumber(); });
    return FormBase::eventFilter(watched, event);
}

bool WDATOSCONTRIB::numberPasses() {
    // An empty refusal means the number passes; otherwise the message is shown and the number is
    // cleared, so the next display empties its box.
    const std::string refusal = TaxpayerNumberRefusal(rec_);
    if (refusal.empty())
        return true;
    dialogs().message(refusal, BoxIcon::Information);
    rec_.padronCuitCont = TaxId{};
    return false;
}

void WDATOSCONTRIB::leaveNumber() {
    // All boxes are read so that the check sees the current type together with the number, and
    // display then shows a cleared number.
    readBoxes();
    numberPasses();
    display();
}

bool WDATOSCONTRIB::save() {
    readBoxes();
    // The mode passed to the check is the form's own mode value, converted to TaxpayerMode.
    const TaxpayerSaveCheck check = CheckTaxpayerForSave(rec_, static_cast<TaxpayerMode>(frAV27Xtipo_));
    // Back to the first box in error, so the user can type the correction at once. Focused
    // before the messages: closing a message gives the focus back to where it was when it opened.
    if (!check.messages.empty()) {
        // Focus goes to the first problem in box order: a blank name first, then a missing type,
        // otherwise the number.
        if (Trim(rec_.padronNomCont).empty())
            edtGXVPadronnomcont_->setFocus(Qt::OtherFocusReason);
        else if (rec_.padronTipo == 0)
            cmbGXVPadrontipo_->setFocus(Qt::OtherFocusReason);
        else
            edtGXVPadroncuitcont_->setFocus(Qt::OtherFocusReason);
    }
    for (const std::string& message : check.messages)
        dialogs().message(message, BoxIcon::Information);
    // A refused number is cleared even though other messages may also be shown.
    if (check.numberRefused)
        rec_.padronCuitCont = TaxId{};
    display();
    // Any message stops the save before anything is written.
    if (!check.messages.empty())
        return false;

    // The write uses the same mode as the check; only Done closes the form, and every other
    // outcome keeps it open with a message.
    const RecordOutcome outcome = PGRABAPADRON(ctx(), frAV27Xtipo_, rec_);
    switch (outcome) {
    case RecordOutcome::Done:
        askClose();
        return true;
    case RecordOutcome::Duplicate:
        dialogs().message("Ya existe el Contribuyente Nro " + std::to_string(rec_.padronNro) + ": no se grabó.",
                          BoxIcon::Information);
        break;
    case RecordOutcome::NotFound:
        dialogs().message("No se encontro el Contribuyente Nro " + std::to_string(rec_.padronNro) + ".",
                          BoxIcon::Information);
        break;
    case RecordOutcome::Locked:
        db::SayDataFileBusy(dialogs());
        break;
    // These outcomes all share one general message.
    case RecordOutcome::Failed:
    case RecordOutcome::NoAction:
    case RecordOutcome::Changed:
    case RecordOutcome::Presented:
        dialogs().message("No se pudo grabar el Contribuyente.", BoxIcon::Information);
        break;
    }
    return false;
}

void WDATOSCONTRIB::Gx_Enter_exec() {
    // Enter copies the boxes into the record and shows it again; it does not save.
    readBoxes();
    display();
}

}  // namespace tarvi::registries
