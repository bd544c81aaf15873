/*
 * Provides two about boxes. WACERCA is a form that lays out logos, program labels, the system
 * version and last update date, two clickable contact labels that open a mail link, and a close
 * button. gx_Init_all clears the version and date, startEvent fills them from ReadSystemVersion,
 * and display formats them into the boxes. WGXABOUT is a plain QDialog that is not modal and
 * deletes itself when closed. It shows the application icon, title and version, with an OK button
 * and a system-information button.
 */
#include "shell/About.h"

#include "common/Format.h"
#include "db/Pinicio.h"
#include "shell/AppEnv.h"
#include "shell/Boxes.h"
#include "shell/Pictures.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvi::shell {

namespace {
// The two contact persons of the office (installation settings).
struct Contact {
    // name is the caption of the clickable label, and mail is appended to "mailto:" by openMail.
    const char* name;
    const char* mail;
};
// Indexed by openMail's argument: 0 for the Veo label and 1 for Veo1.
const Contact kContacts[2] = {{"Mesa de Ayuda Sellos", "sellos@tesalda.gob.example"},
                              {"Soporte TARVI", "tarvi@tesalda.gob.example"}};

// The object name set here is what loadPictures later passes to findChild.
QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

class ClickLabel : public QLabel {
public:
    // A boxed, centred label with a hand cursor that runs its callback instead of acting as a
    // link.
    ClickLabel(const QString& name, const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        setObjectName(name);
        setFrameShape(QFrame::Box);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Runs the callback on the release of any mouse button; the event itself is not inspected.
    void mouseReleaseEvent(QMouseEvent*) override { onClick_(); }

private:
    std::function<void()> onClick_;
};
}  // namespace

// ---- WACERCA ---------------------------------------------------------------------------

WACERCA::WACERCA() : FormBase(QString::fromLatin1(kName), QStringLiteral("Acerca")) {
    setWindowTitle(QStringLiteral("Acerca de ..."));
    setDesignedSize(8520, 6405);
    // The background gets the object name bmp2, and loadPictures later finds it and sets its
    // picture.
    AddBackgroundPicture(this, QStringLiteral("bmp2"));
    auto* grid = new QGridLayout(this);
    auto* bmp21 = MakeLabel("bmp21", {}, this);
    // The shield stands on a filled dark-blue box.
    auto* bmp14 = MakeLabel("bmp14", {}, this);
    bmp14->setAlignment(Qt::AlignCenter);
    // Without autoFillBackground the palette's Window colour is not painted behind the label.
    bmp14->setAutoFillBackground(true);
    QPalette blue = bmp14->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 128));
    bmp14->setPalette(blue);
    auto* lbl5 = MakeLabel("lbl5", "TARVI", this);
    QFont f = lbl5->font();
    f.setBold(true);
    f.setUnderline(true);
    // The title font is six points larger than the label's default font.
    f.setPointSize(f.pointSize() + 6);
    lbl5->setFont(f);
    lbl5->setStyleSheet(QStringLiteral("color: blue"));
    lbl5->setAlignment(Qt::AlignCenter);
    // The two logos each span rows 0 to 2, in columns 0 and 2, on either side of the title.
    grid->addWidget(bmp21, 0, 0, 3, 1);
    grid->addWidget(lbl5, 0, 1);
    grid->addWidget(bmp14, 0, 2, 3, 1);
    grid->addWidget(MakeLabel("lbl6", "Orvelda", this), 1, 1, Qt::AlignCenter);
    grid->addWidget(MakeLabel("lbl7", QString::fromUtf8("Agentes de Percepción"), this), 2, 1, Qt::AlignCenter);
    grid->addWidget(MakeLabel("lbl9", "Impuesto de Sellos", this), 3, 1, Qt::AlignCenter);
    grid->addWidget(MakeLabel("lbl8", QString::fromUtf8("ESCRIBANOS PÚBLICOS"), this), 4, 1, Qt::AlignCenter);
    grid->addWidget(MakeLabel("bmp4", {}, this), 5, 1);
    grid->addWidget(MakeLabel("lbl20", QString::fromUtf8("Año 2013"), this), 6, 0);
    grid->addWidget(MakeLabel("lbl17", QString::fromUtf8("Versión"), this), 7, 0);
    edtGXVVs_ = new TextBox(QStringLiteral("edtGXVVs"), this);
    shell::ShowOnly(edtGXVVs_);
    edtGXVVs_->setMaxLength(4);
    edtGXVVs_->setAlignment(Qt::AlignRight);
    QFont bold = edtGXVVs_->font();
    bold.setBold(true);
    edtGXVVs_->setFont(bold);
    grid->addWidget(edtGXVVs_, 7, 1);
    grid->addWidget(MakeLabel("lbl22", QString::fromUtf8("Ultima Fecha Actualización"), this), 8, 0);
    edtGXVSistemafecact_ = new TextBox(QStringLiteral("edtGXVSistemafecact"), this);
    shell::ShowOnly(edtGXVSistemafecact_);
    edtGXVSistemafecact_->setMaxLength(10);
    grid->addWidget(edtGXVSistemafecact_, 9, 0);
    auto* lbl12 = MakeLabel("lbl12", QString::fromUtf8("Correo electrónico de Consultas"), this);
    lbl12->setFrameShape(QFrame::Box);
    grid->addWidget(lbl12, 7, 2);
    // A click goes through runEvent into openMail, with the index of the contact behind this
    // label.
    grid->addWidget(new ClickLabel("Veo", kContacts[0].name, this, [this] { runEvent([this] { openMail(0); }); }), 8, 2);
    grid->addWidget(new ClickLabel("Veo1", kContacts[1].name, this, [this] { runEvent([this] { openMail(1); }); }), 9, 2);
    grid->addWidget(MakeLabel("lbl10", QString::fromUtf8("Dirección Provincial de Tesalda"), this), 10, 0, 1, 2);
    grid->addWidget(MakeLabel("lbl11", "Gobierno de la Provincia de Quenlar", this), 11, 0, 1, 2);
    auto* gxBtn18 = new QPushButton(QStringLiteral("Cerrar"), this);
    gxBtn18->setObjectName(QStringLiteral("gxBtn18"));
    grid->addWidget(gxBtn18, 11, 2);
    setEscapeButton(gxBtn18);
    onClick(gxBtn18, [this] { askClose(); });
}

// Takes and returns no values; it only shows the form and waits for it to close.
void WACERCA::GXObjDsp() {
    WaitingEntry<WACERCA> f;
    if (!f)
        return;
    f.run();
}

void WACERCA::gx_Init_all() {
    // The version is zero and the date is EmptyDate until startEvent finds a stored version.
    version_ = Money();
    updated_ = EmptyDate;
}

void WACERCA::loadPictures() {
    // Every widget here is looked up by the object name given in the constructor, so the names in
    // both places must match.
    SetButtonPicture(findChild<QPushButton*>(QStringLiteral("gxBtn18")), QStringLiteral(".\\cancelar2.jpg"));
    SetPicture(findChild<QLabel*>(QStringLiteral("bmp21")), QStringLiteral(".\\logotesalda10.jpg"));
    SetPicture(findChild<QLabel*>(QStringLiteral("bmp14")), QStringLiteral(".\\TSLD-ESCUDO.BMP"));
    SetPicture(findChild<QLabel*>(QStringLiteral("bmp4")), QStringLiteral(".\\Acerca.jpg"));
    SetPicture(findChild<QLabel*>(QStringLiteral("bmp2")), QStringLiteral(".\\Tarvi3.jpg"));
    // A picture button has no caption; without its picture the caption keeps it usable.
    auto* close = findChild<QPushButton*>(QStringLiteral("gxBtn18"));
    if (!close->icon().isNull())
        close->setText({});
}

void WACERCA::startEvent() {
    const SystemVersion v = ReadSystemVersion(db());
    // When no version record is found, the cleared values from gx_Init_all stay and are what
    // display shows.
    if (v.found) {
        version_ = v.version;
        updated_ = v.updated;
    }
}

void WACERCA::display() {
    // The picture gives one decimal place, so a version of 2 shows as 2.0. trimmed() removes any
    // spaces around the formatted text.
    edtGXVVs_->setText(QString::fromStdString(FormatPicture(version_, "#0.0;-0.0")).trimmed());
    edtGXVSistemafecact_->setText(QString::fromStdString(FormatDateText(updated_, "dd/mm/yyyy")));
}

void WACERCA::openMail(int which) {
    // The mail address is opened as a mailto link by the desktop's default handler; display then
    // rewrites the two boxes.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kContacts[which].mail)));
    display();
}

// ---- WGXABOUT --------------------------------------------------------------------------

WGXABOUT::WGXABOUT(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("WGXABOUT"));
    setWindowTitle(QStringLiteral("Acerca de"));
    // The dialog frees itself when closed, so the pointer GXObjDsp returns must not be used after
    // the dialog closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    auto* picture = MakeLabel("Picture1", {}, this);
    // The application's window icon is shown at 32 by 32 pixels.
    picture->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    grid->addWidget(picture, 0, 0, 3, 1);
    grid->addWidget(MakeLabel("lblTitle", QString::fromUtf8(kAppTitle), this), 0, 1);
    // When the application has no version set, a fixed version text is shown instead.
    const QString version = QApplication::applicationVersion().isEmpty() ? QStringLiteral("1.12.0")
                                                                         : QApplication::applicationVersion();
    grid->addWidget(MakeLabel("lblVersion", QStringLiteral("Version ") + version, this), 1, 1);
    grid->addWidget(MakeLabel("lblDescription", {}, this), 2, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 3, 0, 1, 3);
    grid->addWidget(MakeLabel("Image1", {}, this), 4, 0);
    grid->addWidget(MakeLabel("lblDisclaimer", QString::fromUtf8("Dirección Provincial de Tesalda"), this), 4, 1);
    auto* ok = new QPushButton(QStringLiteral("&Aceptar"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* info = new QPushButton(QStringLiteral("&Info. del Sistema..."), this);
    info->setObjectName(QStringLiteral("cmdSysInfo"));
    grid->addWidget(ok, 0, 2);
    grid->addWidget(info, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // No system-information tool on this platform.
    connect(info, &QPushButton::clicked, this, [] {
        // The message is shown only when an AppEnv exists; otherwise the click does nothing.
        if (AppEnv::exists())
            AppEnv::current().dialogs().message(QString::fromUtf8("Información del Sistema no disponible").toStdString(),
                                                BoxIcon::None);
    });
}

WGXABOUT* WGXABOUT::GXObjDsp() {
    // activeWindow can be null, in which case the dialog has no owner and opens as its own
    // top-level window.
    QWidget* owner = QApplication::activeWindow();
    auto* box = new WGXABOUT(owner);
    // Because the dialog is not modal, show returns at once and the caller keeps working while the
    // box stays open.
    box->setModal(false);
    box->show();
    return box;
}

}  // namespace tarvi::shell
