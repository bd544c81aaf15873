/*
 * The panel for an operation of a deed of another jurisdiction. It adds the notary's name and CUIT
 * boxes above the base panel's body, keeps their values in notary_, and uses them to gate the
 * picker and the code check. Before the code check passes, the code must also be a real-estate
 * code in OPERA. OPERA is opened with the panel, opened again on demand if that failed, and
 * released at unload. The base reaches the two extra boxes through readOwnBox, displayOwn,
 * firstBox and fillsBeforeTheCode.
 */
#include "operations/ui/WNUEVAOPERAEXTRA.h"

#include "common/Format.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "operations/ui/OperationLooks.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/IdNumberBox.h"

#include <QFrame>
#include <QLabel>

namespace tarvi::operations {

// The base gets this panel's name, caption and band shifts; the notary strip is then laid out in
// twips on top of the base screen.
WNUEVAOPERAEXTRA::WNUEVAOPERAEXTRA()
    : WNUEVAOPERA(kName, QStringLiteral("NuevaOperaExtra"), QStringLiteral("Nueva Operación Extraña Jurisdicción"),
                  Shifts{-165, 105, 75}) {
    auto* rect65 = shell::MakePanel(this, QColor(192, 192, 192), Qt::black);
    PlaceTwips(rect65, 600, 690, 10170, 375);
    auto* lbl66 = shell::MakeLabel(QStringLiteral("Escribano/a"), this);
    lbl66->setObjectName(QStringLiteral("lbl66"));
    PlaceTwips(lbl66, 735, 780, 1050, 195);
    edtGXVPdetobs_ = new shell::TextBox(QStringLiteral("edtGXVPdetobs"), this);
    edtGXVPdetobs_->setMaxLength(80);
    edtGXVPdetobs_->setFont(shell::BoxFont());
    edtGXVPdetobs_->setFileText(QStringLiteral("Escribano/a"));
    PlaceTwips(edtGXVPdetobs_, 1860, 720, 6675, 315);
    auto* lbl69 = shell::MakeLabel(QStringLiteral("CUIT"), this);
    lbl69->setObjectName(QStringLiteral("lbl69"));
    PlaceTwips(lbl69, 8910, 780, 450, 195);
    edtGXVPdetexcuil_ = new shell::IdNumberBox(QStringLiteral("edtGXVPdetexcuil"), "##########0;-#########0", this);
    edtGXVPdetexcuil_->setAlignment(Qt::AlignRight);
    edtGXVPdetexcuil_->setFont(shell::BoxFont());
    PlaceTwips(edtGXVPdetexcuil_, 9405, 720, 1305, 315);
    // The grey panel is made before its label but must stay behind it and the boxes on it.
    rect65->stackUnder(lbl66);
    watch(edtGXVPdetobs_);
    watch(edtGXVPdetexcuil_);
    // Tab runs name, CUIT, then the code, the order in which firstBox and fillsBeforeTheCode
    // expect the boxes to be filled.
    setTabOrder(edtGXVPdetobs_, edtGXVPdetexcuil_);
    setTabOrder(edtGXVPdetexcuil_, codeBox());
}

WNUEVAOPERAEXTRA::~WNUEVAOPERAEXTRA() = default;

void WNUEVAOPERAEXTRA::GXObjDsp(std::string& frAV35Maeage, int& frAV7Pcabesa, int& frAV8Pcabesb,
                                long& frAV6Pcabesn, std::string& frAV5Pcabesp, int& frAV57Pcabes,
                                Date& frAV36Pcabfe, std::string& frAV68Xinmue) {
    Enter<WNUEVAOPERAEXTRA>(frAV35Maeage, frAV7Pcabesa, frAV8Pcabesb, frAV6Pcabesn, frAV5Pcabesp, frAV57Pcabes,
                            frAV36Pcabfe, frAV68Xinmue);
}

QStringList WNUEVAOPERAEXTRA::protocols() const {
    return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("E")};
}

// Clearing the notary and the real-estate flag makes a fresh entry ask for the notary again before
// any code is checked.
void WNUEVAOPERAEXTRA::gx_Init_all() {
    WNUEVAOPERA::gx_Init_all();
    notary_ = {};
    realEstate_ = false;
}

void WNUEVAOPERAEXTRA::openTables() {
    // Held open while the panel is; an empty table is no error.
    opera_ = std::make_unique<db::Recordset>(db(), "OPERA", "IOPERA", db::Recordset::Mode::ReadOnly);
}

// The base unloads first; the OPERA recordset is released after it.
void WNUEVAOPERAEXTRA::onUnload() {
    WNUEVAOPERA::onUnload();
    opera_.reset();
}

// Only the two notary boxes are claimed; any other box returns false and is left to the base. The
// name is stored right-trimmed and the CUIT as an integer, then the panel is repainted from the
// stored values.
bool WNUEVAOPERAEXTRA::readOwnBox(QWidget* box) {
    if (box == edtGXVPdetobs_)
        notary_.name = TrimRight(edtGXVPdetobs_->value());
    else if (box == edtGXVPdetexcuil_)
        notary_.cuit = edtGXVPdetexcuil_->intValue();
    else
        return false;
    display();
    return true;
}

void WNUEVAOPERAEXTRA::displayOwn() {
    edtGXVPdetobs_->setText(QString::fromStdString(TrimRight(notary_.name)));
    edtGXVPdetexcuil_->setIntValue(notary_.cuit);
}

// The picker needs only the name; the CUIT is asked for at the code check.
bool WNUEVAOPERAEXTRA::pickerAllowed() {
    if (!TrimRight(notary_.name).empty())
        return true;
    display();
    say("Ingrese Nombre de Escribano");
    return false;
}

// The order matters: the notary data is checked first, then the OPERA lookup. A lookup that could
// not read OPERA stops the check but leaves the panel open. Only a code known not to be real
// estate is called invalid and closes the panel.
bool WNUEVAOPERAEXTRA::codeCheckAllowed() {
    if (TrimRight(notary_.name).empty() || notary_.cuit == 0) {
        display();
        say("Ingrese DAtos del Escribano");
        return false;
    }
    const db::RecordOutcome check = realEstateCheck(codeInBox());
    realEstate_ = check == db::RecordOutcome::Done;
    display();
    if (check == db::RecordOutcome::Locked || check == db::RecordOutcome::Failed)
        return false;  // not known to be invalid: the program says the file is busy, nothing else
    if (!realEstate_) {
        say("Operación No Válida!");
        askClose();
        return false;
    }
    return true;
}

db::RecordOutcome WNUEVAOPERAEXTRA::realEstateCheck(int code) {
    auto unread = [&] {
        return db::ReadFailureOutcome(*opera_);
    };
    if (!opera_ || !opera_->isOpen())  // it could not be opened at the start: once more now
        opera_ = std::make_unique<db::Recordset>(db(), "OPERA", "IOPERA", db::Recordset::Mode::ReadOnly);
    if (!opera_->isOpen())
        return opera_->readFailed() ? unread() : db::RecordOutcome::NotFound;
    // Seeking ">=" lands on the first key not below the code. For example, if code 120 is absent
    // and 125 follows it, the seek lands on 125, and the OperaNro test below turns that into
    // NotFound.
    const bool positioned = opera_->seek(">=", {std::int64_t{code}});
    if (opera_->readFailed())
        return unread();
    if (!positioned || opera_->eof())
        return db::RecordOutcome::NotFound;
    // An exact key match alone is not enough: OperaInmue must be 1.
    const bool realEstate = opera_->integer("OperaNro") == code && opera_->integer("OperaInmue") == 1;
    return realEstate ? db::RecordOutcome::Done : db::RecordOutcome::NotFound;
}

QWidget* WNUEVAOPERAEXTRA::firstBox() const { return edtGXVPdetobs_; }

// A click from an untouched code box into one of these two boxes enters no code.
bool WNUEVAOPERAEXTRA::fillsBeforeTheCode(const QWidget* box) const {
    return box == edtGXVPdetobs_ || box == edtGXVPdetexcuil_;
}

}  // namespace tarvi::operations
