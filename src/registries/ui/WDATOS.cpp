/*
 * Edits one agent's MAESTRO data through 31 boxes, each bound to a member of rec_ or to a form
 * field (postal code, province, title). GXObjDsp passes in the agent number and mode. startEvent
 * loads the agent in Update mode, eventFilter turns each user leave of a box into leaveBox with
 * its 1-based box number, and save checks and writes rec_ through PGRABAMAE. Every handler first
 * reads the boxes into rec_ and ends by redrawing them from rec_, so rec_ is the single source the
 * checks and the write see. The postal code, province and locality combo are linked through
 * lookUpPostalCode and the WLOCALIDAD prompt.
 */
#include "registries/ui/WDATOS.h"

#include "common/Format.h"
#include "db/BusyRefusal.h"
#include "db/Recordset.h"
#include "registries/AgentChecks.h"
#include "registries/AgentWriter.h"
#include "registries/Cuit.h"
#include "registries/LocalityLookups.h"
#include "registries/ui/RegistryWidgets.h"
#include "registries/ui/WLOCALIDAD.h"
#include "shell/Boxes.h"
#include "shell/Pictures.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace tarvi::registries {

namespace {

// Converts a std::string, taken as UTF-8, into a QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A text box that takes at most `length` characters.
template <class Box>
Box* Sized(Box* box, int length) {
    // Returns the same box, so the call can be wrapped inside fields_.bind.
    box->setMaxLength(length);
    return box;
}

bool StartsAsAgentNumber(const std::string& number) {
    // Leading and trailing blanks are ignored. For example, " S-123" and "S6001" pass, while "X-1"
    // and an empty number do not.
    const std::string n = Trim(number);
    return n.rfind("S-", 0) == 0 || n.rfind("S6", 0) == 0;
}

QLabel* Heading(const QString& text, QWidget* parent) {
    // A bold, white heading one point larger than the default, centred over its panel.
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 1);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

WDATOS::WDATOS() : FormBase(QString::fromLatin1(kName), QStringLiteral("Datos")) {
    setWindowTitle(QStringLiteral("Datos del Agente"));
    setDesignedSize(10380, 6855);
    countTypingAsWork();
    background_ = new BackgroundPicture(this);
    // All the widgets are created, bound and laid out before the form is ever shown.
    buildScreen();
}

void WDATOS::buildScreen() {
    using shell::DateBox;
    using shell::NumberBox;
    using shell::TextBox;
    using shell::UpperBox;

    // Each box with its picture and the member it shows and reads back.
    using R = AgentRecord;
    // Each bind returns the box it received, so the member pointer and the binding refer to the
    // same widget.
    edtGXVMaeagente_ = fields_.bind(Sized(new UpperBox(QStringLiteral("edtGXVMaeagente")), 10), &R::maeAgente);
    edtGXVMaenombre_ = fields_.bind(Sized(new UpperBox(QStringLiteral("edtGXVMaenombre")), 40), &R::maeNombre);
    edtGXVMaecuit_ = fields_.bind(new CuitBox(QStringLiteral("edtGXVMaecuit")), &R::maeCuit);
    edtGXVMaetit_ads_ = fields_.bind(Sized(new UpperBox(QStringLiteral("edtGXVMaetit_ads")), 2), &R::maeTitAds);
    edtGXVMaenroreg_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaenroreg"), 3, 0, "##0;-#0"), &R::maeNroReg);
    edtGXVMaelet_ = fields_.bind(Sized(new UpperBox(QStringLiteral("edtGXVMaelet")), 2), &R::maeLet);
    edtGXVMaerec_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaerec"), 1, 0, "0"), &R::maeRec);
    edtGXVMaereg_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaereg"), 6, 0, "#####0;-####0"), &R::maeReg);
    edtGXVMaefecini_ = fields_.bind(new DateBox(QStringLiteral("edtGXVMaefecini")), &R::maeFecIni);
    edtGXVMaecalle_ = fields_.bind(Sized(new UpperBox(QStringLiteral("edtGXVMaecalle")), 30), &R::maeCalle);
    edtGXVMaepuerta_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaepuerta"), 5, 0, "####0;-###0"), &R::maePuerta);
    edtGXVMaepiso_ = fields_.bind(Sized(new TextBox(QStringLiteral("edtGXVMaepiso")), 3), &R::maePiso);
    edtGXVMaedpto_ = fields_.bind(Sized(new TextBox(QStringLiteral("edtGXVMaedpto")), 3), &R::maeDpto);
    edtGXVMaeofic_ = fields_.bind(Sized(new TextBox(QStringLiteral("edtGXVMaeofic")), 3), &R::maeOfic);
    // The postal code is bound to locPos_, not to the record. It is only used to find the locality
    // and is not stored with the agent.
    edtGXVLocpos_ = fields_.bind(Sized(new TextBox(QStringLiteral("edtGXVLocpos")), 10), &locPos_);
    // The province box is bound with bindShown and is read-only; lookUpPostalCode and the locality
    // prompt set it.
    edtGXVLocprov_ = fields_.bindShown(new NumberBox(QStringLiteral("edtGXVLocprov"), 2, 0, "#0;-0"), &locProv_);
    edtGXVLocprov_->setReadOnly(true);
    // The locality combo is filled by loadCombos and moved by code; the user cannot change it.
    dynGXVLoccod_ = fields_.bindShown(new ReadOnlyCombo(QStringLiteral("dynGXVLoccod")), &R::locCod);
    edtGXVMaetel_ = fields_.bind(Sized(new TextBox(QStringLiteral("edtGXVMaetel")), 15), &R::maeTel);
    edtGXVMaemail_ = fields_.bind(Sized(new TextBox(QStringLiteral("edtGXVMaemail")), 60), &R::maeMail);
    edtGXVTitulo_ = fields_.bindShown(Sized(new TextBox(QStringLiteral("edtGXVTitulo")), 37), &title_);
    edtGXVTitulo_->setReadOnly(true);
    edtGXVTitulo_->setAlignment(Qt::AlignCenter);
    // The title box looks like a heading; applyRoleRule sets its text.
    edtGXVTitulo_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: rgb(150,180,211); border: none;"));
    edtGXVMaetnom_ = fields_.bind(Sized(new TextBox(QStringLiteral("edtGXVMaetnom")), 40), &R::maeTNom);
    edtGXVMaetcuit_ = fields_.bind(new CuitBox(QStringLiteral("edtGXVMaetcuit")), &R::maeTCuit);
    // The counterpart's role follows the agent's own (applyRoleRule).
    edtGXVMaetipo_ = fields_.bindShown(Sized(new TextBox(QStringLiteral("edtGXVMaetipo")), 1), &R::maeTipo);
    edtGXVMaetipo_->setReadOnly(true);
    edtGXVMaetagente_ = fields_.bind(Sized(new UpperBox(QStringLiteral("edtGXVMaetagente")), 10), &R::maeTAgente);
    edtGXVMaeescnro_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaeescnro"), 6, 0, "#####0;-####0"), &R::maeEscNro);
    edtGXVMaeescano_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaeescano"), 4, 0, "###0;-##0"), &R::maeEscAno);
    edtGXVMaebolpago_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaebolpago"), 4, 0, "###0;-##0"), &R::maeBolPago);
    edtGXVMaeescbnro_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaeescbnro"), 6, 0, "#####0;-####0"), &R::maeEscBNro);
    edtGXVMaeescbano_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaeescbano"), 4, 0, "###0;-##0"), &R::maeEscBAno);
    edtGXVMaeconsnro_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaeconsnro"), 6, 0, "#####0;-####0"), &R::maeConsNro);
    edtGXVMaeconsano_ = fields_.bind(new NumberBox(QStringLiteral("edtGXVMaeconsano"), 4, 0, "###0;-##0"), &R::maeConsAno);

    // The texts the submission file carries, named as the person reads them beside their boxes.
    const std::pair<shell::TextBox*, const char*> fileTexts[] = {
        {edtGXVMaeagente_, "Nro. Agente"},
        {edtGXVMaenombre_, "Apellido y Nombre"},
        {edtGXVMaetit_ads_, "Titular/Adscripto"},
        {edtGXVMaelet_, "Nro Inscrip Ing Brutos"},
        {edtGXVMaecalle_, "Calle"},
        {edtGXVMaepiso_, "Piso"},
        {edtGXVMaedpto_, "Dpto"},
        {edtGXVMaeofic_, "Ofic"},
        {edtGXVMaetel_, "Teléfono"},
        {edtGXVMaemail_, "E-Mail"},
        {edtGXVMaetnom_, "Apellido y Nombre (titular o adscripto)"},
        {edtGXVMaetagente_, "Nro Agente (titular o adscripto)"},
    };
    // Each box's file text is the label shown beside it on the form.
    for (const auto& [box, label] : fileTexts)
        box->setFileText(QString::fromUtf8(label));

    // The order of boxes_ sets both the tab order and the 1-based numbers leaveBox switches on: 1
    // agent, 3 CUIT, 4 role, 10 street, 15 postal code, 22 counterpart CUIT, 26 year A, 29 year B.
    boxes_ = {edtGXVMaeagente_, edtGXVMaenombre_, edtGXVMaecuit_,   edtGXVMaetit_ads_, edtGXVMaenroreg_,
              edtGXVMaelet_,    edtGXVMaerec_,    edtGXVMaereg_,    edtGXVMaefecini_,  edtGXVMaecalle_,
              edtGXVMaepuerta_, edtGXVMaepiso_,   edtGXVMaedpto_,   edtGXVMaeofic_,    edtGXVLocpos_,
              edtGXVLocprov_,   dynGXVLoccod_,    edtGXVMaetel_,    edtGXVMaemail_,    edtGXVTitulo_,
              edtGXVMaetnom_,   edtGXVMaetcuit_,  edtGXVMaetipo_,   edtGXVMaetagente_, edtGXVMaeescnro_,
              edtGXVMaeescano_, edtGXVMaebolpago_, edtGXVMaeescbnro_, edtGXVMaeescbano_, edtGXVMaeconsnro_,
              edtGXVMaeconsano_};

    // These one-value boxes show the whole text after each change, so the next key replaces it.
    // The inscription letters are not among them: their box takes two characters.
    for (shell::TextBox* box : {edtGXVMaetit_ads_, static_cast<shell::TextBox*>(edtGXVMaerec_)})
        connect(box, &QLineEdit::textEdited, box, [box] { box->selectAll(); });

    // --- blocks ---
    auto* agentPanel = MakePanel(this);
    auto* g1 = new QGridLayout(agentPanel);
    g1->addWidget(Heading(QStringLiteral("D a t o s    d e l    A g e n t e"), agentPanel), 0, 0, 1, 6);
    g1->addWidget(MakeLabel(QStringLiteral("Nro. Agente "), agentPanel), 1, 0);
    g1->addWidget(edtGXVMaeagente_, 1, 1);
    g1->addWidget(MakeLabel(QStringLiteral("Apellido y Nombre"), agentPanel), 1, 2);
    g1->addWidget(edtGXVMaenombre_, 1, 3, 1, 3);
    g1->addWidget(MakeLabel(QStringLiteral("C.U.I.T."), agentPanel), 2, 0);
    g1->addWidget(edtGXVMaecuit_, 2, 1);
    auto* roleLabel = new QLabel(QStringLiteral("<b>Titular/Adscripto</b> <font color=red>T / A</font>"), agentPanel);
    g1->addWidget(roleLabel, 2, 2);
    g1->addWidget(edtGXVMaetit_ads_, 2, 3);
    g1->addWidget(MakeLabel(QStringLiteral("Registro Nro"), agentPanel), 2, 4);
    g1->addWidget(edtGXVMaenroreg_, 2, 5);
    g1->addWidget(MakeLabel(QStringLiteral("Nro Inscrip Ing Brutos"), agentPanel), 3, 0);
    auto* inscription = new QHBoxLayout;
    inscription->addWidget(edtGXVMaelet_);
    inscription->addWidget(new QLabel(QStringLiteral("-"), agentPanel));
    inscription->addWidget(edtGXVMaerec_);
    inscription->addWidget(new QLabel(QStringLiteral("-"), agentPanel));
    inscription->addWidget(edtGXVMaereg_);
    g1->addLayout(inscription, 3, 1, 1, 2);
    g1->addWidget(MakeLabel(QStringLiteral("Fecha Inicio Agente"), agentPanel), 3, 3);
    g1->addWidget(edtGXVMaefecini_, 3, 4);

    auto* otherPanel = MakePanel(this);
    auto* g2 = new QGridLayout(otherPanel);
    g2->addWidget(Heading(QStringLiteral("O t r o s    D a t o s"), otherPanel), 0, 0, 1, 8);
    g2->addWidget(MakeLabel(QStringLiteral("Calle"), otherPanel), 1, 0);
    g2->addWidget(edtGXVMaecalle_, 1, 1, 1, 3);
    g2->addWidget(MakeLabel(QStringLiteral("Nro"), otherPanel), 1, 4);
    g2->addWidget(edtGXVMaepuerta_, 1, 5);
    g2->addWidget(MakeLabel(QStringLiteral("Piso"), otherPanel), 2, 0);
    g2->addWidget(edtGXVMaepiso_, 2, 1);
    g2->addWidget(MakeLabel(QStringLiteral("Dpto"), otherPanel), 2, 2);
    g2->addWidget(edtGXVMaedpto_, 2, 3);
    g2->addWidget(MakeLabel(QStringLiteral("Ofic"), otherPanel), 2, 4);
    g2->addWidget(edtGXVMaeofic_, 2, 5);
    g2->addWidget(MakeLabel(QStringLiteral("Cód. Postal"), otherPanel), 3, 0);
    auto* postal = new QHBoxLayout;
    postal->addWidget(edtGXVLocpos_);
    gxBtn41_ = MakeButton(otherPanel, "gxBtn41", QStringLiteral("..."));
    postal->addWidget(gxBtn41_);
    g2->addLayout(postal, 3, 1);
    g2->addWidget(MakeLabel(QStringLiteral("Prov."), otherPanel), 3, 2);
    g2->addWidget(edtGXVLocprov_, 3, 3);
    g2->addWidget(MakeLabel(QStringLiteral("Localidad"), otherPanel), 3, 4);
    g2->addWidget(dynGXVLoccod_, 3, 5, 1, 3);
    g2->addWidget(MakeLabel(QStringLiteral("Teléfono"), otherPanel), 4, 0);
    g2->addWidget(edtGXVMaetel_, 4, 1);
    g2->addWidget(MakeLabel(QStringLiteral("E-Mail"), otherPanel), 4, 2);
    g2->addWidget(edtGXVMaemail_, 4, 3, 1, 5);

    auto* counterPanel = MakePanel(this);
    auto* g3 = new QGridLayout(counterPanel);
    g3->addWidget(edtGXVTitulo_, 0, 0, 1, 4);
    g3->addWidget(MakeLabel(QStringLiteral("Apellido y Nombre"), counterPanel), 1, 0);
    g3->addWidget(edtGXVMaetnom_, 1, 1, 1, 3);
    g3->addWidget(MakeLabel(QStringLiteral("C.U.I.T."), counterPanel), 2, 0);
    g3->addWidget(edtGXVMaetcuit_, 2, 1);
    g3->addWidget(MakeLabel(QStringLiteral("Titular/Adscripto"), counterPanel), 2, 2);
    g3->addWidget(edtGXVMaetipo_, 2, 3);
    g3->addWidget(MakeLabel(QStringLiteral("Nro Agente"), counterPanel), 3, 0);
    g3->addWidget(edtGXVMaetagente_, 3, 1);

    auto* paramPanel = MakePanel(this);
    auto* g4 = new QGridLayout(paramPanel);
    g4->addWidget(Heading(QStringLiteral("P a r á m e t r o s"), paramPanel), 0, 0, 1, 4);
    g4->addWidget(MakeLabel(QStringLiteral("Número"), paramPanel), 1, 1);
    g4->addWidget(MakeLabel(QStringLiteral("Año"), paramPanel), 1, 2);
    g4->addWidget(MakeLabel(QStringLiteral("Ultimo Nro Escritura \"A\""), paramPanel), 2, 0);
    g4->addWidget(edtGXVMaeescnro_, 2, 1);
    g4->addWidget(edtGXVMaeescano_, 2, 2);
    g4->addWidget(MakeLabel(QStringLiteral("Ultimo Nro Boleta Pago"), paramPanel), 3, 0);
    g4->addWidget(edtGXVMaebolpago_, 3, 1);
    g4->addWidget(MakeLabel(QStringLiteral("Ultimo Nro Escritura \"B\""), paramPanel), 4, 0);
    g4->addWidget(edtGXVMaeescbnro_, 4, 1);
    g4->addWidget(edtGXVMaeescbano_, 4, 2);
    g4->addWidget(MakeLabel(QStringLiteral("Ultimo Nro Constancia - Año"), paramPanel), 5, 0);
    g4->addWidget(edtGXVMaeconsnro_, 5, 1);
    g4->addWidget(edtGXVMaeconsano_, 5, 2);

    Grabo_ = MakeButton(this, "Grabo", QStringLiteral("Grabar"), QStringLiteral("Grabar"));
    Btn_refresh_ = MakeButton(this, "Btn_refresh", QStringLiteral("Actualizar"), QStringLiteral("Actualizar pantalla"));
    Btn_cancel_ = MakeButton(this, "Btn_cancel", QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    setEscapeButton(Btn_cancel_);

    auto* left = new QVBoxLayout;
    left->addWidget(agentPanel);
    left->addWidget(otherPanel);
    auto* lower = new QHBoxLayout;
    lower->addWidget(counterPanel);
    lower->addWidget(paramPanel);
    left->addLayout(lower);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Grabo_);
    buttons->addWidget(Btn_refresh_);
    buttons->addStretch();
    buttons->addWidget(Btn_cancel_);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);

    // Tab and Enter: the 31 boxes, then cancel, search, save, refresh.
    QWidget* previous = nullptr;
    // Chains the 31 boxes in boxes_ order, one after another.
    for (QWidget* w : boxes_) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // Continues from the last box, so Tab goes on to the buttons instead of back to the first box.
    for (QWidget* w : std::initializer_list<QWidget*>{Btn_cancel_, gxBtn41_, Grabo_, Btn_refresh_}) {
        setTabOrder(previous, w);
        previous = w;
    }

    onClick(Grabo_, [this] { save(); });
    // Refresh only reads and redraws the boxes; it saves nothing.
    onClick(Btn_refresh_, [this] { Gx_Enter_exec(); });
    onClick(Btn_cancel_, [this] { askClose(); });
    onClick(gxBtn41_, [this] {
        // Reading the boxes first means a postal code just typed reaches the prompt.
        readBoxes();
        openLocalityPrompt();
    });
}

void WDATOS::GXObjDsp(std::string& frAV40Maeage, int& frAV34Xdatos) {
    shell::WaitingEntry<WDATOS> f;
    // No entry could be made, so both arguments are left as passed.
    if (!f)
        return;
    f->frAV40Maeage_ = frAV40Maeage;
    f->frAV34Xdatos_ = frAV34Xdatos;
    // Only a completed run copies the agent number and the mode back to the caller.
    if (!f.run())
        return;
    frAV40Maeage = f->frAV40Maeage_;
    frAV34Xdatos = f->frAV34Xdatos_;
}

void WDATOS::gx_Init_all() {
    // Clears everything a previous agent left, including postalFound_ and the counterpart title.
    rec_ = AgentRecord{};
    locPos_.clear();
    locDes_.clear();
    locProv_ = 0;
    postalFound_ = 0;
    title_.clear();
}

void WDATOS::loadCombos() {
    // Every locality, by name, keyed by its code.
    dynGXVLoccod_->clear();
    // Entries follow the ILOC1 order, with the code as each entry's data. When the table cannot be
    // opened the combo stays empty.
    db::Recordset rs(db(), "LOCALIDAD", "ILOC1");
    if (!rs.isOpen())
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        dynGXVLoccod_->addItem(Q(TrimRight(rs.text("LocDes"))), QVariant::fromValue<qlonglong>(rs.integer("LocCod")));
    // No locality is selected until display selects the record's code.
    dynGXVLoccod_->setCurrentIndex(-1);
}

void WDATOS::loadPictures() {
    background_->load();
    shell::SetButtonPicture(Grabo_, QStringLiteral(".\\Grabar.jpg"));
    shell::SetButtonPicture(Btn_refresh_, QStringLiteral(".\\Refrescar1.jpg"));
    shell::SetButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"));
    shell::SetButtonPicture(gxBtn41_, QStringLiteral(".\\Buscar4.jpg"));
}

void WDATOS::startEvent() {
    // Outside Update mode the record stays empty apart from this agent number.
    rec_.maeAgente = ToUpper(frAV40Maeage_);
    if (frAV34Xdatos_ == static_cast<int>(AgentMode::Update)) {
        (void)PGRABAMAE(ctx(), static_cast<int>(AgentMode::Read), rec_);
        // The postal code shown is the one stored with the agent's locality, not one kept in
        // MAESTRO.
        PTRAEPOSTAL(ctx(), rec_.locCod, locPos_);
        // A blank postal code (an agent without a locality, or whose locality is gone) would
        // match every locality and quietly give the agent the last one: it is looked up only
        // when there is something to look for, as on leaving the box.
        if (!Trim(locPos_).empty())
            lookUpPostalCode();
        // The agent number and the numbering already in use are not changed here.
        for (shell::TextBox* box : {edtGXVMaeagente_, static_cast<shell::TextBox*>(edtGXVMaeescnro_),
                                    static_cast<shell::TextBox*>(edtGXVMaeescano_),
                                    static_cast<shell::TextBox*>(edtGXVMaebolpago_),
                                    static_cast<shell::TextBox*>(edtGXVMaeconsnro_),
                                    static_cast<shell::TextBox*>(edtGXVMaeconsano_)})
            box->setReadOnly(true);  // still passed through: leaving the number shows the reminder
        // Sets the counterpart title and type to match the stored role.
        if (!TrimRight(rec_.maeTitAds).empty())
            applyRoleRule();
    }
    // Redraws only after the record, postal code and role rule have all been settled.
    display();
    edtGXVMaeagente_->setFocus();
}

void WDATOS::display() { fields_.show(rec_); }

void WDATOS::readBoxes() { fields_.readBack(rec_); }

void WDATOS::say(const std::string& text) {
    dialogs().message(text, BoxIcon::Information);
}

bool WDATOS::eventFilter(QObject* watched, QEvent* event) {
    if (shell::IsUserLeave(watched, event)) {
        // Only Tab and Backtab count as leaving by keys; a click or any other reason does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i] == watched) {
                // boxes_ is 0-based and the box numbers are 1-based, so index 0 becomes box 1.
                const int box = static_cast<int>(i) + 1;
                runEvent([this, box, byKeys] { leaveBox(box, byKeys); });
                break;
            }
    }
    // The event always continues to the base filter, whether or not a box matched.
    return FormBase::eventFilter(watched, event);
}

void WDATOS::leaveBox(int box, bool byKeys) {
    // Everything on screen is read into rec_ first, so each rule sees what is shown, not what was
    // last saved.
    readBoxes();
    // Left by the keys the user types on with, a box in error takes the focus back before its
    // message: closing a message gives the focus to the box that had it, so the correction
    // typed next lands in the box in error, not in the box after it. A click elsewhere goes
    // where it was made.
    const auto refuse = [this, box, byKeys](const std::string& text) {
        // Only an editable line box takes the focus back; the read-only agent number in Update
        // mode does not.
        auto* line = qobject_cast<QLineEdit*>(boxes_[static_cast<std::size_t>(box - 1)]);
        if (byKeys && line && !line->isReadOnly())
            line->setFocus(Qt::OtherFocusReason);
        say(text);
    };
    // A refused CUIT is set to 0, the box left in error.
    const auto checkCuit = [&refuse](TaxId& cuit) {
        // Zero means no CUIT was given and is not tested, so an empty box is never refused.
        const CuitVerdict verdict = cuit > TaxId{} ? PCUIT(cuit) : CuitVerdict::Valid;
        if (verdict != CuitVerdict::Valid) {
            cuit = TaxId{};
            refuse(CuitMessage(verdict));
        }
    };
    switch (box) {
    case 1:
        // The reminder appears on every leave of box 1, before the number is checked, and also in
        // Update mode where the box is read-only.
        say(kReminder);
        if (!StartsAsAgentNumber(rec_.maeAgente)) {
            rec_.maeAgente.clear();
            refuse("Nro Agente Erróneo!");
        }
        break;
    case 3:
        checkCuit(rec_.maeCuit);
        break;
    case 22:
        checkCuit(rec_.maeTCuit);
        break;
    case 4:
        // Only exactly "T" or "A" is accepted. Anything else is cleared, and applyRoleRule then
        // returns early, leaving the counterpart's title and type as they were.
        if (rec_.maeTitAds != "T" && rec_.maeTitAds != "A") {
            rec_.maeTitAds.clear();
            refuse("Ingreso Erróneo!");
        }
        applyRoleRule();
        break;
    case 10:
        // The street is refused only when it is empty, and it stays empty.
        if (rec_.maeCalle.empty())
            refuse("Ingrese Domicilio!");
        break;
    case 15:
        // A blank postal code is not looked up. A code that matches no locality opens the prompt
        // so the user can pick or create one.
        if (!Trim(locPos_).empty() && !lookUpPostalCode())
            openLocalityPrompt();
        break;
    case 26:
        // The year is refused but left as typed; 2012 is refused and 2013 passes. An empty box
        // reads as 0 and is refused too.
        if (rec_.maeEscAno <= 2012)
            refuse("Ingrese Año Escritura A. Debe ser mayor o igual a 2013");
        break;
    case 29:
        if (rec_.maeEscBAno <= 2012)
            refuse("Ingrese Año Escritura B. Debe ser mayor o igual a 2013");
        break;
    default:
        break;
    }
    // Shows every value cleared here and every derived value (title, counterpart type, locality).
    display();
}

void WDATOS::applyRoleRule() {
    const std::string role = TrimRight(rec_.maeTitAds);
    if (role.empty())
        return;
    // The counterpart always takes the other role: "T" gives "A" with the adscripto title. Any
    // other non-blank role, which leaveBox leaves as only "A", gives "T" with the titular title.
    if (role == "T") {
        title_ = kTitleAdscripto;
        rec_.maeTipo = "A";
    } else {
        title_ = kTitleTitular;
        rec_.maeTipo = "T";
    }
}

bool WDATOS::lookUpPostalCode() {
    // The match starts from the current locality, code, name and province, so a failed lookup
    // leaves them untouched.
    LocalityMatch m{rec_.locCod, locDes_, locProv_};
    postalFound_ = PPOSTALTRAE(ctx(), locPos_, m) ? 1 : 0;
    // Only a found code replaces the locality code, name and province.
    if (postalFound_) {
        rec_.locCod = m.locCod;
        locDes_ = m.locDes;
        locProv_ = m.locProv;
    }
    return postalFound_ != 0;
}

void WDATOS::openLocalityPrompt() {
    callForm([this] {
        // The prompt receives mode 1 and the current locality code; the code it returns replaces
        // the agent's locality code.
        int forma = 1;
        int code = rec_.locCod;
        WLOCALIDAD::GXObjDsp(locPos_, forma, code, locDes_, locProv_);
        rec_.locCod = code;
    });
    loadCombos();  // the prompt may have created the locality it gave back
    display();
}

bool WDATOS::runSaveChecks() {
    const std::vector<std::string> refusals = CheckAgentForSave(rec_, locPos_);
    // Every refusal is shown, one message after another, with the boxes redrawn before each.
    for (const std::string& message : refusals) {
        display();
        say(message);
    }
    // The agent is saved only when no check refused anything.
    return refusals.empty();
}

bool WDATOS::save() {
    readBoxes();
    if (!runSaveChecks()) {
        display();
        return false;
    }
    // The mode the caller passed to GXObjDsp decides whether PGRABAMAE inserts or updates.
    const RecordOutcome outcome = PGRABAMAE(ctx(), frAV34Xdatos_, rec_);
    // Redrawn whatever the outcome, so the boxes show rec_ as it is after the write.
    display();
    const std::string agent = Trim(rec_.maeAgente);
    switch (outcome) {
    case RecordOutcome::Done:
        say("Grabado");
        // Only a successful save closes the form; every other outcome keeps it open for a retry.
        askClose();
        return true;
    case RecordOutcome::Duplicate:
        say("Ya existe el Agente " + agent + ": no se grabó.");
        break;
    case RecordOutcome::NotFound:
        say("No se encontro el Agente " + agent + ": no se grabó.");
        break;
    case RecordOutcome::Locked:
        // A locked row gets the shared busy message instead of a per-agent text.
        db::SayDataFileBusy(dialogs());
        break;
    case RecordOutcome::Failed:
    case RecordOutcome::NoAction:
    // These outcomes all get the same generic failure text.
    case RecordOutcome::Changed:
    case RecordOutcome::Presented:
        say("No se pudo grabar el Agente " + agent + ".");
        break;
    }
    return false;
}

void WDATOS::Gx_Enter_exec() {
    // Only reads the boxes and redraws them; nothing is checked or saved.
    readBoxes();
    display();
}

void WDATOS::GXMoveMnu(int code) {
    // Codes 4 and 7 read and redraw the boxes; any other code does nothing.
    if (code == 4 || code == 7)
        Gx_Enter_exec();
}

}  // namespace tarvi::registries
