/*
 * Builds the delete-agent form: a read-only panel with the agent code, name and CUIT, a red
 * warning, and Eliminar and Cancelar buttons. GXObjDsp copies the caller's three values into the
 * form, and display puts them into the boxes. The Eliminar button and the menu's Borra command
 * both reach deleteAgent. deleteAgent passes the agent code to PBORRAAGENTE and then asks the form
 * to close.
 */
#include "registries/ui/WELIMINAAGENTE.h"

#include "common/Format.h"
#include "registries/AgentDeletion.h"
#include "registries/ui/RegistryWidgets.h"
#include "shell/Boxes.h"
#include "shell/Pictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::registries {

WELIMINAAGENTE::WELIMINAAGENTE() : FormBase(QString::fromLatin1(kName), QStringLiteral("Elimina")) {
    setWindowTitle(QStringLiteral("Elimina Agente"));
    setDesignedSize(8955, 2580);
    // The background widget is only created here; its picture is loaded later, in loadPictures.
    background_ = new BackgroundPicture(this);

    auto* small = MakePanel(this);
    edtGXVMaeagente_ = new shell::UpperBox(QStringLiteral("edtGXVMaeagente"), small);
    auto* g1 = new QGridLayout(small);
    g1->addWidget(MakeLabel(QStringLiteral("Agente :"), small), 0, 0);
    g1->addWidget(edtGXVMaeagente_, 0, 1);

    auto* large = MakePanel(this);
    edtGXVMaenombre_ = new shell::UpperBox(QStringLiteral("edtGXVMaenombre"), large);
    edtGXVMaecuit_ = new CuitBox(QStringLiteral("edtGXVMaecuit"), large);
    auto* g2 = new QGridLayout(large);
    g2->addWidget(MakeLabel(QStringLiteral("Apellido y Nombre"), large), 0, 0);
    g2->addWidget(edtGXVMaenombre_, 0, 1);
    g2->addWidget(MakeLabel(QStringLiteral("C.U.I.T."), large), 1, 0);
    g2->addWidget(edtGXVMaecuit_, 1, 1);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{edtGXVMaeagente_, edtGXVMaenombre_, edtGXVMaecuit_})
        box->setReadOnly(true);  // still takes the focus, so Enter at opening presses no button

    auto* warning = new QLabel(
        QStringLiteral("Está por ELIMINAR todos los Datos del Agente, incluyendo Declaraciones Juradas"), this);
    warning->setObjectName(QStringLiteral("lblWarning"));
    warning->setFrameShape(QFrame::Box);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold; background: rgb(224,224,224);"));

    Btn_borrar_ = MakeButton(this, "Btn_borrar", QStringLiteral("Eliminar"));
    Btn_cancel_ = MakeButton(this, "Btn_cancel", QStringLiteral("Cancelar"));
    // Escape presses Cancelar, so closing by Escape goes through askClose just like a click.
    setEscapeButton(Btn_cancel_);

    auto* left = new QVBoxLayout;
    left->addWidget(small);
    left->addWidget(large);
    left->addWidget(warning);
    auto* right = new QVBoxLayout;
    right->addWidget(Btn_borrar_);
    right->addWidget(Btn_cancel_);
    right->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right);

    onClick(Btn_borrar_, [this] { deleteAgent(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

// The values are copied in before run and copied back only when run returns true. When the entry
// cannot be made (f is false) or run returns false, the caller's variables are not touched.
void WELIMINAAGENTE::GXObjDsp(std::string& frAV5Maeagen, Money& frAV7Maecuit, std::string& frAV6Maenomb) {
    shell::WaitingEntry<WELIMINAAGENTE> f;
    if (!f)
        return;
    f->agent_ = frAV5Maeagen;
    f->cuit_ = frAV7Maecuit;
    f->name_ = frAV6Maenomb;
    if (!f.run())
        return;
    frAV5Maeagen = f->agent_;
    frAV7Maecuit = f->cuit_;
    frAV6Maenomb = f->name_;
}

std::vector<std::pair<QString, QString>> WELIMINAAGENTE::ownMenuItems() const {
    return {{QStringLiteral("Borra"), QStringLiteral("Borra")}};
}

// Borra leads to the same deleteAgent as the Eliminar button. Any other id returns false, which
// reports it as not handled here.
bool WELIMINAAGENTE::ownCommand(const QString& id) {
    if (id != QLatin1String("Borra"))
        return false;
    runEvent([this] { deleteAgent(); });
    return true;
}

void WELIMINAAGENTE::loadPictures() {
    background_->load();
    shell::SetButtonPicture(Btn_borrar_, QStringLiteral(".\\Grabar.jpg"));
    shell::SetButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void WELIMINAAGENTE::startEvent() {
    // display fills the boxes from the values that GXObjDsp stored before the form started.
    Btn_borrar_->setToolTip(QStringLiteral("Confirma Eliminación"));
    Btn_cancel_->setToolTip(QStringLiteral("Cancela Eliminación"));
    display();
}

void WELIMINAAGENTE::display() {
    // The agent code and name are shown in upper case; the CUIT is formatted by the CuitBox
    // itself.
    edtGXVMaeagente_->setValue(ToUpper(agent_));
    edtGXVMaenombre_->setValue(ToUpper(name_));
    edtGXVMaecuit_->setCuit(cuit_);
}

void WELIMINAAGENTE::deleteAgent() {
    // Only the agent code is passed to PBORRAAGENTE. The form then asks to close whatever that
    // call did, because no result is read from it.
    PBORRAAGENTE(ctx(), agent_);
    askClose();
}

}  // namespace tarvi::registries
