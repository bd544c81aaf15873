/*
 * Implements the main form shown inside the frame: a title picture with a read-only version box, a
 * panel of three buttons (agents, statements, exit) and two logo columns. takeOverMenu rebuilds
 * the application menu and toolbar and adds this form's own items. GXDspMnu maps menu ids to
 * directory names and opens them through callForm, or runs save/restore or the manual. The start
 * reads the version together with a readable flag, and display writes it to the box after each
 * command or refresh.
 */
#include "app/Utarvi.h"

#include "common/Format.h"
#include "db/Pinicio.h"
#include "shell/About.h"
#include "shell/AppEnv.h"
#include "shell/Boxes.h"
#include "shell/Documents.h"
#include "shell/Entries.h"
#include "shell/Frame.h"
#include "shell/Pictures.h"
#include "shell/StdMenu.h"
#include "app/AppMenu.h"
#include "app/FormDirectory.h"
#include "app/SaveRestore.h"
#include "app/Startup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::shell {

namespace {
QLabel* Label(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
}  // namespace

UTARVI::UTARVI() : FormBase(QString::fromLatin1(kName), QStringLiteral("Tarvi")) {
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setDesignedSize(9555, 6855);
    // The background picture lies under everything; the layout sits on top of it.
    bmp2_ = AddBackgroundPicture(this, QStringLiteral("bmp2"));

    // Row 0 holds the title picture, with the version box at the top right of column 1. Row 1
    // holds the button panel, which takes all extra height through the row stretch. Row 2 holds
    // the two bottom-aligned logo columns.
    auto* grid = new QGridLayout(this);
    bmp14_ = Label("bmp14", {}, this);
    bmp14_->setMinimumHeight(60);
    grid->addWidget(bmp14_, 0, 0, 1, 2);
    auto* version = new QHBoxLayout;
    version->addStretch();
    version->addWidget(Label("lbl16", QString::fromUtf8("Versión"), this));
    // The box is read-only and bold; it only ever shows what display() writes into it.
    edtGXVVs_ = new TextBox(QStringLiteral("edtGXVVs"), this);
    edtGXVVs_->setReadOnly(true);
    edtGXVVs_->setMaxLength(4);
    edtGXVVs_->setAlignment(Qt::AlignRight);
    edtGXVVs_->setFixedWidth(60);
    QFont bold = edtGXVVs_->font();
    bold.setBold(true);
    edtGXVVs_->setFont(bold);
    version->addWidget(edtGXVVs_);
    grid->addLayout(version, 0, 1, Qt::AlignTop | Qt::AlignRight);

    auto* rect3 = new QFrame(this);
    rect3->setObjectName(QStringLiteral("Rect3"));
    rect3->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QVBoxLayout(rect3);
    gxBtn4_ = new QPushButton(QStringLiteral("&Datos del Agente"), rect3);
    gxBtn4_->setObjectName(QStringLiteral("gxBtn4"));
    gxBtn6_ = new QPushButton(QStringLiteral("Declaraciones &Juradas"), rect3);
    gxBtn6_->setObjectName(QStringLiteral("gxBtn6"));
    gxBtn5_ = new QPushButton(QStringLiteral("Salir"), rect3);
    gxBtn5_->setObjectName(QStringLiteral("gxBtn5"));
    for (auto* b : {gxBtn4_, gxBtn6_, gxBtn5_}) {
        b->setMinimumSize(220, 40);
        buttons->addWidget(b);
    }
    grid->addWidget(rect3, 1, 0, 1, 2, Qt::AlignCenter);
    grid->setRowStretch(1, 1);

    auto* left = new QVBoxLayout;
    bmp7_ = Label("bmp7", {}, this);
    left->addWidget(bmp7_);
    left->addWidget(Label("lbl8", QStringLiteral("Gobierno de Quenlar"), this));
    left->addWidget(Label("lbl10", QString::fromUtf8("Ministerio de Economía y Finanzas"), this));
    left->addWidget(Label("lbl9", QString::fromUtf8("Secretaría de Ingresos Públicos"), this));
    grid->addLayout(left, 2, 0, Qt::AlignBottom | Qt::AlignLeft);
    auto* right = new QVBoxLayout;
    bmp11_ = Label("bmp11", {}, this);
    right->addWidget(bmp11_);
    right->addWidget(Label("lbl12", QString::fromUtf8("Dirección Provincial"), this), 0, Qt::AlignRight);
    right->addWidget(Label("lbl13", QStringLiteral("de Tesalda"), this), 0, Qt::AlignRight);
    grid->addLayout(right, 2, 1, Qt::AlignBottom | Qt::AlignRight);

    // formKey also routes Escape to gxBtn5_, so both the button and the key end in askClose.
    setEscapeButton(gxBtn5_);
    onClick(gxBtn4_, [this] { openAgents(); });
    onClick(gxBtn6_, [this] { openStatements(); });
    onClick(gxBtn5_, [this] { askClose(); });
}

void UTARVI::GXObjDsp() { OpenForm<UTARVI>(); }

std::vector<std::pair<QString, QString>> UTARVI::ownMenuItems() const {
    return {{QStringLiteral("&Datos del Agente"), QStringLiteral("Agentes")},
            {QStringLiteral("Salir"), QStringLiteral("Salir")},
            {QStringLiteral("Declaraciones &Juradas"), QStringLiteral("Declara")}};
}

void UTARVI::takeOverMenu(bool activation) {
    Frame& f = frame();
    MenuBarManager& m = f.menus();
    f.menuBar()->setVisible(true);
    const auto own = ownMenuItems();
    // The order matters. The application bar is built first with the own-item count. Own items
    // left over from before are then dropped, and this form's three items are added under
    // Gx_actions, so taking over the menu again never doubles them. Saved item states are restored
    // only on activation.
    AppMenuBar(f, static_cast<int>(own.size()));
    m.removeOwnItems();
    m.addOwnItems(QStringLiteral("Gx_actions"), own);  // the application menu has no such level
    m.setOwner(formName());
    if (activation)
        m.restoreStates(formName());
    // Painting is suspended while the toolbar is built, so the frame does not show half-built
    // buttons.
    f.setUpdatesEnabled(false);
    AppToolbar(f);
    f.setUpdatesEnabled(true);
}

void UTARVI::gx_Init_all() {
    version_ = Money();
    versionRead_ = true;
}

void UTARVI::loadPictures() {
    SetPicture(bmp14_, QString::fromUtf8(".\\Título3.jpg"));
    SetPicture(bmp11_, QStringLiteral(".\\logotesalda11.jpg"), false);
    SetPicture(bmp7_, QStringLiteral(".\\LOGOQUENLAR.JPG"), false);
    SetPicture(bmp2_, QStringLiteral(".\\Tarvi3.jpg"));
}

// The file was brought to this version when it was opened.
void UTARVI::startEvent() { readVersion(); }

// A SISTEMA that cannot be read (a damaged file the start let open, so that a backup can be
// restored) shows no version at all, never "0.00"; the failed read is told as every other.
void UTARVI::readVersion() {
    const SystemVersion v = ReadSystemVersion(db());
    // Any read error marks the version as unreadable, even when a row was found. A missing row
    // with no error leaves the default version and still counts as read.
    versionRead_ = v.readError.empty();
    version_ = v.found ? v.version : Money();
}

void UTARVI::display() {
    // The box is blank when SISTEMA could not be read; otherwise it shows the version through the
    // 0.00 picture, with surrounding spaces trimmed.
    edtGXVVs_->setText(versionRead_ ? QString::fromStdString(FormatPicture(version_, "0.00;-.00")).trimmed()
                                    : QString());
}

void UTARVI::GXMoveMnu(int code) {
    if (code == kMoveRefresh || code == kMoveConfirm)
        display();
}

void UTARVI::openAgents() {
    callForm([] { OpenObject("WAGENTES"); }, false);
    display();
}

void UTARVI::openStatements() {
    callForm([this] {
        int mode = 1;
        std::string agent;
        entries::WDECLARACIONMENSUAL(dialogs(), mode, agent);
    }, false);
    display();
}

bool UTARVI::GXDspMnu(const QString& id) {
    const std::string cmd = id.toStdString();
    // These are ids that only open a directory object by name. Both the application menu's ids and
    // this form's own items (Agentes, Declara) are listed.
    static const std::map<std::string, std::string> opens = {
        {"Id_contribuyentes", "WPADRON"},
        {"Id_nomenclador_de_actividades", "WCONSULTANOMENCLADOR"},
        {"Id_tabla_de_vencimientos", "WVENCIMIENTOS"},
        {"Id_tabla_de_das_no_laborables", "WFERIADOS"},
        {"Id_localidades", "WLOCALIDAD"},
        {"Acerca", "WACERCA"},
        {"Agentes", "WAGENTES"},
        {"Declara", "WDECLARACIONMENSUAL"},
    };
    if (auto it = opens.find(cmd); it != opens.end()) {
        const std::string name = it->second;
        callForm([name] { OpenObject(name); }, false);
    } else if (cmd == "Id_salvar_datos_del_sistema" || cmd == "Id_restaurar_datos_del_sistema") {
        // Save is mode 1 and restore is 2; PSALVABASE treats any value other than 1 as restore.
        const int mode = cmd == "Id_salvar_datos_del_sistema" ? 1 : 2;
        callForm([this, mode] { PSALVABASE(ctx(), mode, SaveRestoreHooksForProgram()); }, false);
        if (isEnabled())
            setFocus();
    } else if (cmd == "Id_manual_del_usuario") {
        OpenProgramDocument(dialogs(), kManualFile);
    }
    // After any command, including ids no branch matches such as Gx_exit, a form that is still
    // loaded redraws. A close asked for while a called form ran is carried out once no event is
    // running.
    if (!isUnloaded()) {
        display();
        if (closeAsked() && !eventRunning())
            requestClose();
    }
    // Every id counts as handled, even one that no branch matched.
    return true;
}

bool UTARVI::formKey(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt)
        return false;
    if (key == Qt::Key_Escape) {
        // Escape is consumed and acts as the Salir button, even while an event is running.
        gxBtn5_->click();
        return true;
    }
    if (eventRunning())
        return false;
    AppMenuKeys(key, static_cast<int>(event->modifiers()));
    // Plain Enter means Return or keypad Enter with none of Shift, Control or Alt held; it redraws
    // the form through runEvent.
    const bool plainEnter = (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                            !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (plainEnter)
        runEvent([this] { display(); });
    // This returns false even after plain Enter, so the key still reaches the default handling.
    return false;
}

}  // namespace tarvi::shell
