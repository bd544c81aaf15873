/*
 * A small MDI panel with three picture buttons, File, Print and Exit, whose File and Print actions
 * the menu also offers. GXObjDsp copies the caller's agent, year, month, sequence and amount into
 * the panel, waits for it to close and copies them back. File runs PGENERAARCHIVO and closes the
 * panel unless that failed. Print runs the RDDJJ entry and leaves the panel open. Both go through
 * callForm and then take the MDI focus back if the panel still exists.
 */
#include "presentation/ui/WGENERAR.h"

#include "presentation/SubmissionFile.h"
#include "shell/Entries.h"
#include "shell/FormParts.h"
#include "shell/Frame.h"
#include "shell/Pictures.h"

#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace tarvi::presentation {

namespace {

// Twips of the designed layout to pixels.
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// A square picture button; without its picture it shows a short caption.
QPushButton* PictureButton(QWidget* parent, const char* name, const QString& caption, const QString& tip, QRect at) {
    QPushButton* b = shell::MakeButton(parent, name, caption, tip);
    b->setGeometry(at);
    // The picture fills the button less 3 pixels on each side: a 645-twip button is 43 px, so its
    // icon is 37 px.
    b->setIconSize(at.size() - QSize(6, 6));
    return b;
}

// Each string serves as both menu id and caption, so ownMenuItems and ownCommand must use these
// same constants.
const QString kPrint = QStringLiteral("Imprimir");
const QString kFile = QStringLiteral("Archivo");

}  // namespace

WGENERAR::WGENERAR() : FormBase(QString::fromLatin1(kName), QStringLiteral("Presentación")) {
    setWindowTitle(QStringLiteral("Presentación de Declaración Jurada"));
    setDesignedSize(4875, 1440);
    bmp2_ = new shell::BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"), QStringLiteral("bmp2"));

    QFrame* rect3 = shell::MakePanel(this, QColor(195, 195, 195), QColor(64, 64, 64));
    rect3->setGeometry(Twips(930, 225, 3120, 930));
    Btn_refresh4_ = PictureButton(this, "Btn_refresh4", QStringLiteral("Archivo"), QStringLiteral("Genera Archivo"),
                                  Twips(1095, 390, 645, 645));
    Btn_refresh3_ = PictureButton(this, "Btn_refresh3", QStringLiteral("Imprimir"),
                                  QStringLiteral("Imprime Formulario"), Twips(2175, 375, 645, 645));
    Btn_cancel_ = PictureButton(this, "Btn_cancel", QStringLiteral("Salir"), QStringLiteral("Cancelar"),
                                Twips(3240, 375, 645, 645));
    // Escape acts as the Cancel button, which asks to close the panel.
    setEscapeButton(Btn_cancel_);

    onClick(Btn_refresh4_, [this] { U11V152(); });
    onClick(Btn_refresh3_, [this] { U12V152(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

void WGENERAR::GXObjDsp(std::string& frAV8Maeagen, int& frAV5Decano, int& frAV6Decmes, int& frAV7Decsec,
                        Money& frAV9Decmont) {
    shell::WaitingEntry<WGENERAR> f;
    if (!f)
        return;
    f->agent_ = frAV8Maeagen;
    f->year_ = frAV5Decano;
    f->month_ = frAV6Decmes;
    f->sequence_ = frAV7Decsec;
    f->amount_ = frAV9Decmont;
    // The values are copied back only when run succeeds; otherwise the caller keeps what it
    // passed.
    if (!f.run())
        return;
    frAV8Maeagen = f->agent_;
    frAV5Decano = f->year_;
    frAV6Decmes = f->month_;
    frAV7Decsec = f->sequence_;
    frAV9Decmont = f->amount_;
}

std::vector<std::pair<QString, QString>> WGENERAR::ownMenuItems() const { return {{kPrint, kPrint}, {kFile, kFile}}; }

// Unknown ids return false, leaving them to the caller.
bool WGENERAR::ownCommand(const QString& id) {
    if (id == kPrint)
        runEvent([this] { U12V152(); });
    else if (id == kFile)
        runEvent([this] { U11V152(); });
    else
        return false;
    return true;
}

void WGENERAR::loadPictures() {
    bmp2_->load();
    shell::SetButtonPicture(Btn_refresh4_, QStringLiteral(".\\GENERARARCHIVO.JPG"));
    shell::SetButtonPicture(Btn_refresh3_, QStringLiteral(".\\Imprimir1.bmp"));
    shell::SetButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"));
    // A button with its picture shows no caption; one without keeps its text.
    for (QPushButton* b : {Btn_refresh4_, Btn_refresh3_, Btn_cancel_})
        if (!b->icon().isNull())
            b->setText({});
}

void WGENERAR::startEvent() { U13V152(); }

// Sets the three tooltips again each time the panel starts.
void WGENERAR::U13V152() {
    Btn_refresh4_->setToolTip(QStringLiteral("Genera Archivo"));
    Btn_refresh3_->setToolTip(QStringLiteral("Imprime Formulario"));
    Btn_cancel_->setToolTip(QStringLiteral("Cancelar"));
}

void WGENERAR::U11V152() {
    // Starting at Failed keeps the panel open if callForm never runs the callback.
    GenerationResult result = GenerationResult::Failed;
    const StatementKey key{agent_, year_, month_, sequence_};
    // callForm may let the panel be closed and destroyed meanwhile; the QPointer then reads null
    // and nothing more touches this.
    QPointer<WGENERAR> self(this);
    callForm([&] { result = PGENERAARCHIVO(ctx(), key, amount_); });
    if (!self)
        return;
    takeFocusBack();
    if (result != GenerationResult::Failed)
        askClose();
}

void WGENERAR::U12V152() {
    StatementKey key{agent_, year_, month_, sequence_};
    QPointer<WGENERAR> self(this);
    callForm([&] { shell::entries::RDDJJ(dialogs(), key); });
    if (self)
        takeFocusBack();
}

// Gives the panel back the MDI focus after a called form, but not once it is unloaded, disabled or
// outside a sub-window.
void WGENERAR::takeFocusBack() {
    if (isUnloaded() || !isEnabled() || !subWindow())
        return;
    QMdiArea* area = subWindow()->mdiArea();
    if (area && area->activeSubWindow() != subWindow())
        area->setActiveSubWindow(subWindow());
}

}  // namespace tarvi::presentation
