#include "registries/ui/WDATOS.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "registries/AgentWriter.h"
#include "registries/Cuit.h"
#include "registries/LocalityLookups.h"
#include "registries/ui/RegistryWidgets.h"
#include "registries/ui/WLOCALIDAD.h"
#include "shell/Boxes.h"
#include "shell/Pictures.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::registries {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string Typed(const shell::TextBox* box) { return TrimRight(box->value()); }
std::string TypedUpper(const shell::TextBox* box) { return ToUpper(Typed(box)); }

bool StartsAsAgentNumber(const std::string& number) {
    const std::string n = Trim(number);
    return n.rfind("S-", 0) == 0 || n.rfind("S6", 0) == 0;
}

QLabel* Heading(const QString& text, QWidget* parent) {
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
    background_ = new BackgroundPicture(this);
    buildScreen();
}

void WDATOS::buildScreen() {
    using shell::DateBox;
    using shell::NumberBox;
    using shell::TextBox;
    using shell::UpperBox;

    edtGXVMaeagente_ = new UpperBox(QStringLiteral("edtGXVMaeagente"));
    edtGXVMaeagente_->setMaxLength(10);
    edtGXVMaenombre_ = new UpperBox(QStringLiteral("edtGXVMaenombre"));
    edtGXVMaenombre_->setMaxLength(40);
    edtGXVMaecuit_ = new CuitBox(QStringLiteral("edtGXVMaecuit"));
    edtGXVMaetit_ads_ = new UpperBox(QStringLiteral("edtGXVMaetit_ads"));
    edtGXVMaetit_ads_->setMaxLength(2);
    edtGXVMaenroreg_ = new NumberBox(QStringLiteral("edtGXVMaenroreg"), 3, 0, "##0;-#0");
    edtGXVMaelet_ = new UpperBox(QStringLiteral("edtGXVMaelet"));
    edtGXVMaelet_->setMaxLength(2);
    edtGXVMaerec_ = new NumberBox(QStringLiteral("edtGXVMaerec"), 1, 0, "0");
    edtGXVMaereg_ = new NumberBox(QStringLiteral("edtGXVMaereg"), 6, 0, "#####0;-####0");
    edtGXVMaefecini_ = new DateBox(QStringLiteral("edtGXVMaefecini"));
    edtGXVMaecalle_ = new UpperBox(QStringLiteral("edtGXVMaecalle"));
    edtGXVMaecalle_->setMaxLength(30);
    edtGXVMaepuerta_ = new NumberBox(QStringLiteral("edtGXVMaepuerta"), 5, 0, "####0;-###0");
    edtGXVMaepiso_ = new TextBox(QStringLiteral("edtGXVMaepiso"));
    edtGXVMaepiso_->setMaxLength(3);
    edtGXVMaedpto_ = new TextBox(QStringLiteral("edtGXVMaedpto"));
    edtGXVMaedpto_->setMaxLength(3);
    edtGXVMaeofic_ = new TextBox(QStringLiteral("edtGXVMaeofic"));
    edtGXVMaeofic_->setMaxLength(3);
    edtGXVLocpos_ = new TextBox(QStringLiteral("edtGXVLocpos"));
    edtGXVLocpos_->setMaxLength(10);
    edtGXVLocprov_ = new NumberBox(QStringLiteral("edtGXVLocprov"), 2, 0, "#0;-0");
    edtGXVLocprov_->setReadOnly(true);
    dynGXVLoccod_ = new ReadOnlyCombo(QStringLiteral("dynGXVLoccod"));
    edtGXVMaetel_ = new TextBox(QStringLiteral("edtGXVMaetel"));
    edtGXVMaetel_->setMaxLength(15);
    edtGXVMaemail_ = new TextBox(QStringLiteral("edtGXVMaemail"));
    edtGXVMaemail_->setMaxLength(60);
    edtGXVTitulo_ = new TextBox(QStringLiteral("edtGXVTitulo"));
    edtGXVTitulo_->setMaxLength(37);
    edtGXVTitulo_->setReadOnly(true);
    edtGXVTitulo_->setAlignment(Qt::AlignCenter);
    edtGXVTitulo_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: rgb(150,180,211); border: none;"));
    edtGXVMaetnom_ = new TextBox(QStringLiteral("edtGXVMaetnom"));
    edtGXVMaetnom_->setMaxLength(40);
    edtGXVMaetcuit_ = new CuitBox(QStringLiteral("edtGXVMaetcuit"));
    edtGXVMaetipo_ = new TextBox(QStringLiteral("edtGXVMaetipo"));
    edtGXVMaetipo_->setMaxLength(1);
    edtGXVMaetipo_->setReadOnly(true);
    edtGXVMaetagente_ = new UpperBox(QStringLiteral("edtGXVMaetagente"));
    edtGXVMaetagente_->setMaxLength(10);
    edtGXVMaeescnro_ = new NumberBox(QStringLiteral("edtGXVMaeescnro"), 6, 0, "#####0;-####0");
    edtGXVMaeescano_ = new NumberBox(QStringLiteral("edtGXVMaeescano"), 4, 0, "###0;-##0");
    edtGXVMaebolpago_ = new NumberBox(QStringLiteral("edtGXVMaebolpago"), 4, 0, "###0;-##0");
    edtGXVMaeescbnro_ = new NumberBox(QStringLiteral("edtGXVMaeescbnro"), 6, 0, "#####0;-####0");
    edtGXVMaeescbano_ = new NumberBox(QStringLiteral("edtGXVMaeescbano"), 4, 0, "###0;-##0");
    edtGXVMaeconsnro_ = new NumberBox(QStringLiteral("edtGXVMaeconsnro"), 6, 0, "#####0;-####0");
    edtGXVMaeconsano_ = new NumberBox(QStringLiteral("edtGXVMaeconsano"), 4, 0, "###0;-##0");

    boxes_ = {edtGXVMaeagente_, edtGXVMaenombre_, edtGXVMaecuit_,   edtGXVMaetit_ads_, edtGXVMaenroreg_,
              edtGXVMaelet_,    edtGXVMaerec_,    edtGXVMaereg_,    edtGXVMaefecini_,  edtGXVMaecalle_,
              edtGXVMaepuerta_, edtGXVMaepiso_,   edtGXVMaedpto_,   edtGXVMaeofic_,    edtGXVLocpos_,
              edtGXVLocprov_,   dynGXVLoccod_,    edtGXVMaetel_,    edtGXVMaemail_,    edtGXVTitulo_,
              edtGXVMaetnom_,   edtGXVMaetcuit_,  edtGXVMaetipo_,   edtGXVMaetagente_, edtGXVMaeescnro_,
              edtGXVMaeescano_, edtGXVMaebolpago_, edtGXVMaeescbnro_, edtGXVMaeescbano_, edtGXVMaeconsnro_,
              edtGXVMaeconsano_};

    // These boxes show the whole text after each change, so the next key replaces it.
    for (shell::TextBox* box : {edtGXVMaetit_ads_, edtGXVMaelet_, static_cast<shell::TextBox*>(edtGXVMaerec_)})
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
    for (QWidget* w : boxes_) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Btn_cancel_, gxBtn41_, Grabo_, Btn_refresh_}) {
        setTabOrder(previous, w);
        previous = w;
    }

    onClick(Grabo_, [this] { save(); });
    onClick(Btn_refresh_, [this] { Gx_Enter_exec(); });
    onClick(Btn_cancel_, [this] { askClose(); });
    onClick(gxBtn41_, [this] {
        readBoxes();
        openLocalityPrompt();
    });
}

void WDATOS::GXObjDsp(std::string& frAV40Maeage, int& frAV34Xdatos) {
    shell::WaitingEntry<WDATOS> f;
    if (!f)
        return;
    f->frAV40Maeage_ = frAV40Maeage;
    f->frAV34Xdatos_ = frAV34Xdatos;
    if (!f.run())
        return;
    frAV40Maeage = f->frAV40Maeage_;
    frAV34Xdatos = f->frAV34Xdatos_;
}

void WDATOS::gx_Init_all() {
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
    db::Recordset rs(db(), "LOCALIDAD", "ILOC1");
    if (!rs.isOpen())
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        dynGXVLoccod_->addItem(Q(TrimRight(rs.text("LocDes"))), QVariant::fromValue<qlonglong>(rs.integer("LocCod")));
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
    rec_.maeAgente = ToUpper(frAV40Maeage_);
    if (frAV34Xdatos_ == static_cast<int>(AgentMode::Update)) {
        (void)PGRABAMAE(ctx(), static_cast<int>(AgentMode::Read), rec_);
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
            box->setReadOnly(true);
        if (!TrimRight(rec_.maeTitAds).empty())
            applyRoleRule();
    }
    display();
    edtGXVMaeagente_->setFocus();
}

void WDATOS::display() {
    edtGXVMaeagente_->setValue(ToUpper(rec_.maeAgente));
    edtGXVMaenombre_->setValue(ToUpper(rec_.maeNombre));
    edtGXVMaecuit_->setCuit(rec_.maeCuit);
    edtGXVMaetit_ads_->setValue(ToUpper(rec_.maeTitAds));
    edtGXVMaenroreg_->setIntValue(rec_.maeNroReg);
    edtGXVMaelet_->setValue(ToUpper(rec_.maeLet));
    edtGXVMaerec_->setIntValue(rec_.maeRec);
    edtGXVMaereg_->setIntValue(rec_.maeReg);
    // A typed text that is no date stays for the person to mend (the box says "Fecha inválida").
    if (edtGXVMaefecini_->isValidText() || edtGXVMaefecini_->value() != rec_.maeFecIni)
        edtGXVMaefecini_->setValue(rec_.maeFecIni);
    edtGXVMaecalle_->setValue(ToUpper(rec_.maeCalle));
    edtGXVMaepuerta_->setIntValue(rec_.maePuerta);
    edtGXVMaepiso_->setValue(TrimRight(rec_.maePiso));
    edtGXVMaedpto_->setValue(TrimRight(rec_.maeDpto));
    edtGXVMaeofic_->setValue(TrimRight(rec_.maeOfic));
    edtGXVLocpos_->setValue(TrimRight(locPos_));
    edtGXVLocprov_->setIntValue(locProv_);
    dynGXVLoccod_->selectCode(rec_.locCod);
    edtGXVMaetel_->setValue(TrimRight(rec_.maeTel));
    edtGXVMaemail_->setValue(TrimRight(rec_.maeMail));
    edtGXVTitulo_->setValue(title_);
    edtGXVMaetnom_->setValue(TrimRight(rec_.maeTNom));
    edtGXVMaetcuit_->setCuit(rec_.maeTCuit);
    edtGXVMaetipo_->setValue(TrimRight(rec_.maeTipo));
    edtGXVMaetagente_->setValue(ToUpper(rec_.maeTAgente));
    edtGXVMaeescnro_->setIntValue(rec_.maeEscNro);
    edtGXVMaeescano_->setIntValue(rec_.maeEscAno);
    edtGXVMaebolpago_->setIntValue(rec_.maeBolPago);
    edtGXVMaeescbnro_->setIntValue(rec_.maeEscBNro);
    edtGXVMaeescbano_->setIntValue(rec_.maeEscBAno);
    edtGXVMaeconsnro_->setIntValue(rec_.maeConsNro);
    edtGXVMaeconsano_->setIntValue(rec_.maeConsAno);
}

void WDATOS::readBoxes() {
    rec_.maeAgente = TypedUpper(edtGXVMaeagente_);
    rec_.maeNombre = TypedUpper(edtGXVMaenombre_);
    rec_.maeCuit = edtGXVMaecuit_->taxId();
    rec_.maeTitAds = TypedUpper(edtGXVMaetit_ads_);
    rec_.maeNroReg = static_cast<int>(edtGXVMaenroreg_->intValue());
    rec_.maeLet = TypedUpper(edtGXVMaelet_);
    rec_.maeRec = static_cast<int>(edtGXVMaerec_->intValue());
    rec_.maeReg = static_cast<std::int32_t>(edtGXVMaereg_->intValue());
    rec_.maeFecIni = edtGXVMaefecini_->value();
    rec_.maeCalle = TypedUpper(edtGXVMaecalle_);
    rec_.maePuerta = static_cast<std::int32_t>(edtGXVMaepuerta_->intValue());
    rec_.maePiso = Typed(edtGXVMaepiso_);
    rec_.maeDpto = Typed(edtGXVMaedpto_);
    rec_.maeOfic = Typed(edtGXVMaeofic_);
    locPos_ = Typed(edtGXVLocpos_);
    rec_.maeTel = Typed(edtGXVMaetel_);
    rec_.maeMail = Typed(edtGXVMaemail_);
    rec_.maeTNom = Typed(edtGXVMaetnom_);
    rec_.maeTCuit = edtGXVMaetcuit_->taxId();
    rec_.maeTAgente = TypedUpper(edtGXVMaetagente_);
    rec_.maeEscNro = static_cast<std::int32_t>(edtGXVMaeescnro_->intValue());
    rec_.maeEscAno = static_cast<int>(edtGXVMaeescano_->intValue());
    rec_.maeBolPago = static_cast<int>(edtGXVMaebolpago_->intValue());
    rec_.maeEscBNro = static_cast<std::int32_t>(edtGXVMaeescbnro_->intValue());
    rec_.maeEscBAno = static_cast<int>(edtGXVMaeescbano_->intValue());
    rec_.maeConsNro = static_cast<std::int32_t>(edtGXVMaeconsnro_->intValue());
    rec_.maeConsAno = static_cast<int>(edtGXVMaeconsano_->intValue());
}

void WDATOS::say(const std::string& text) { dialogs().message(text, BoxIcon::Information); }

bool WDATOS::eventFilter(QObject* watched, QEvent* event) {
    if (shell::IsUserLeave(event)) {
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i] == watched) {
                const int box = static_cast<int>(i) + 1;
                runEvent([this, box] { leaveBox(box); });
                break;
            }
    }
    return FormBase::eventFilter(watched, event);
}

void WDATOS::leaveBox(int box) {
    readBoxes();
    switch (box) {
    case 1:
        say(kReminder);
        if (!StartsAsAgentNumber(rec_.maeAgente)) {
            rec_.maeAgente.clear();
            say("Nro Agente Erróneo!");
        }
        break;
    case 3:
        if (rec_.maeCuit > TaxId{} && !CheckCuitAndTell(dialogs(), rec_.maeCuit))
            rec_.maeCuit = TaxId{};
        break;
    case 22:
        if (rec_.maeTCuit > TaxId{} && !CheckCuitAndTell(dialogs(), rec_.maeTCuit))
            rec_.maeTCuit = TaxId{};
        break;
    case 4:
        if (rec_.maeTitAds != "T" && rec_.maeTitAds != "A") {
            rec_.maeTitAds.clear();
            say("Ingreso Erróneo!");
        }
        applyRoleRule();
        break;
    case 10:
        if (rec_.maeCalle.empty())
            say("Ingrese Domicilio!");
        break;
    case 15:
        if (!Trim(locPos_).empty() && !lookUpPostalCode())
            openLocalityPrompt();
        break;
    case 26:
        if (rec_.maeEscAno <= 2012)
            say("Ingrese Año Escritura A. Debe ser mayor o igual a 2013");
        break;
    case 29:
        if (rec_.maeEscBAno <= 2012)
            say("Ingrese Año Escritura B. Debe ser mayor o igual a 2013");
        break;
    default:
        break;
    }
    display();
}

void WDATOS::applyRoleRule() {
    const std::string role = TrimRight(rec_.maeTitAds);
    if (role.empty())
        return;
    if (role == "T") {
        title_ = kTitleAdscripto;
        rec_.maeTipo = "A";
    } else {
        title_ = kTitleTitular;
        rec_.maeTipo = "T";
    }
}

bool WDATOS::lookUpPostalCode() {
    LocalityMatch m{rec_.locCod, locDes_, locProv_};
    postalFound_ = PPOSTALTRAE(ctx(), locPos_, m) ? 1 : 0;
    if (postalFound_) {
        rec_.locCod = m.locCod;
        locDes_ = m.locDes;
        locProv_ = m.locProv;
    }
    return postalFound_ != 0;
}

void WDATOS::openLocalityPrompt() {
    callForm([this] {
        int forma = 1;
        int code = rec_.locCod;
        WLOCALIDAD::GXObjDsp(locPos_, forma, code, locDes_, locProv_);
        rec_.locCod = code;
    });
    loadCombos();  // the prompt may have created the locality it gave back
    display();
}

bool WDATOS::runSaveChecks() {
    const bool adscripto = TrimRight(rec_.maeTitAds) == "A";
    const struct {
        bool refused;
        const char* message;
    } checks[] = {
        {Trim(rec_.maeAgente).empty(), "Nro Agente Erróneo!"},
        {rec_.maeCuit.isZero(), "CUIT Incorrecto"},
        {Trim(rec_.maeTitAds).empty(), "Ingrese Titular ó Adscripto"},
        {Trim(rec_.maeNombre).empty(), "Ingrese Nombre"},
        {rec_.maeNroReg == 0, "Ingrese Nro Registro"},
        {Trim(rec_.maeLet).empty(), "Ingrese Letra"},
        {rec_.maeRec == 0 || rec_.maeRec > 5, "Nro de Registro Incorrecto"},
        {rec_.maeReg <= 0, "Nro de Registro Incorrecto"},
        {rec_.maeFecIni.isEmpty(), "Ingrese Fecha de Inicio"},
        {Trim(rec_.maeCalle).empty(), "Ingrese Calle"},
        {Trim(locPos_).empty(), "Ingrese Localidad"},
        {rec_.locCod == 0, "Ingrese Localidad"},
        {Trim(rec_.maeTel).empty(), "Ingrese Nro Teléfono"},
        {adscripto && Trim(rec_.maeTNom).empty(), "Ingrese Nombre del Titular"},
        {adscripto && rec_.maeTCuit.isZero(), "Ingrese CUIT del Titular"},
        {adscripto && Trim(rec_.maeTAgente).empty(), "Ingrese Nro Agente del Titular"},
        {rec_.maeEscNro == 0 && rec_.maeEscAno < 2013, "Ingrese Nro Escritura A"},
        {rec_.maeEscAno <= 2012, "Ingrese Año Escritura A. Debe ser mayor o igual a 2013"},
        {rec_.maeEscBNro == 0 && rec_.maeEscBAno < 2013, "Ingrese Nro Escritura B"},
        {rec_.maeEscBAno <= 2012, "Ingrese Año Escritura B. Debe ser mayor o igual a 2013"},
    };
    bool passed = true;
    for (const auto& check : checks) {
        if (!check.refused)
            continue;
        passed = false;
        display();
        say(check.message);
    }
    return passed;
}

bool WDATOS::save() {
    readBoxes();
    if (!runSaveChecks()) {
        display();
        return false;
    }
    const RecordOutcome outcome = PGRABAMAE(ctx(), frAV34Xdatos_, rec_);
    display();
    const std::string agent = Trim(rec_.maeAgente);
    switch (outcome) {
    case RecordOutcome::Done:
        say("Grabado");
        askClose();
        return true;
    case RecordOutcome::Duplicate:
        say("Ya existe el Agente " + agent + ": no se grabó.");
        break;
    case RecordOutcome::NotFound:
        say("No se encontro el Agente " + agent + ": no se grabó.");
        break;
    case RecordOutcome::Locked:
        say("Registro reservado por otro: no se grabó.");
        break;
    case RecordOutcome::Failed:
    case RecordOutcome::NoAction:
        say("No se pudo grabar el Agente " + agent + ".");
        break;
    }
    return false;
}

void WDATOS::Gx_Enter_exec() {
    readBoxes();
    display();
}

void WDATOS::GXMoveMnu(int code) {
    if (code == 4 || code == 7)
        Gx_Enter_exec();
}

}  // namespace tarvi::registries
