/*
 * A panel that enters one new perception line of a deed. The deed's key is shown, the user types
 * the operation code and its details, and the tax is computed from them. A PerceptionCalculator in
 * calc_ holds the values and rules. Leaving a watched box, or choosing in a list, hands that value
 * to calc_, which returns ScreenEffects. apply() acts on those effects: it shows or hides boxes,
 * locks them, changes captions, sets the status text, shows messages, moves the focus or closes.
 * display() then copies calc_'s values back into the boxes. The current parcel hooks are called
 * after the code check, on save and on unload. save runs calc_'s checks, may ask for the WPERCIBE
 * answers, stores the line with the parcel groups it took, and closes.
 */
#include "operations/ui/WNUEVAOPERA.h"

#include "operations/ui/ParcelFormParts.h"

#include "common/Format.h"
#include "db/ReadFault.h"
#include "nomenclator/ui/WCONSULTANOMENCLADOR.h"
#include "operations/OperationLines.h"
#include "operations/OperationStore.h"
#include "operations/ui/OperationLooks.h"
#include "operations/ui/ParcelHooks.h"
#include "operations/ui/WPERCIBE.h"
#include "shell/Boxes.h"
#include "shell/Frame.h"
#include "shell/FormParts.h"
#include "shell/Pictures.h"
#include "shell/StatusPanels.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tarvi::operations {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Label(QWidget* parent, const char* name, const QString& text) { return NamedLabel(parent, name, text); }

QLabel* Styled(QLabel* l, const char* family, double points, const QColor& colour) {
    return StyledLabel(l, family, points, colour);
}

QComboBox* List(QWidget* parent, const char* name) { return NamedList(parent, name); }

shell::NumberBox* Number(QWidget* parent, const char* name, int digits, int decimals, const char* picture) {
    return NamedNumber(parent, name, digits, decimals, picture);
}

// A box that only shows: locked, and passed over by Tab.
shell::NumberBox* Shown(shell::NumberBox* b) {
    return shell::ShowOnly(b);
}

}  // namespace

WNUEVAOPERA::WNUEVAOPERA()
    : WNUEVAOPERA(kName, QStringLiteral("NuevaOpera"), QStringLiteral("Nueva Operación"), Shifts{}) {}

// The second constructor lets a form with another name and caption move the key, body and button
// bands down by their own shifts.
WNUEVAOPERA::WNUEVAOPERA(const char* name, const QString& shortName, const QString& caption, Shifts shifts)
    : FormBase(QString::fromLatin1(name), shortName), shifts_(shifts) {
    buildScreen(caption);
    countTypingAsWork();
}

void WNUEVAOPERA::GXObjDsp(std::string& frAV35Maeage, int& frAV7Pcabesa, int& frAV8Pcabesb, long& frAV6Pcabesn,
                           std::string& frAV5Pcabesp, int& frAV57Pcabes, Date& frAV36Pcabfe,
                           std::string& frAV68Xinmue) {
    Enter<WNUEVAOPERA>(frAV35Maeage, frAV7Pcabesa, frAV8Pcabesb, frAV6Pcabesn, frAV5Pcabesp, frAV57Pcabes,
                       frAV36Pcabfe, frAV68Xinmue);
}

// The two protocols the protocol list offers. The list is disabled and only shows the deed's
// protocol.
QStringList WNUEVAOPERA::protocols() const { return {QStringLiteral("A"), QStringLiteral("B")}; }

// Adds the band's shift to the top edge. A body box at top 930 with a body shift of 300 is placed
// at 1230 twips.
void WNUEVAOPERA::place(QWidget* w, Band band, int left, int top, int width, int height) {
    const int shift = band == Band::Key ? shifts_.key : band == Band::Body ? shifts_.body : shifts_.buttons;
    PlaceTwips(w, left, top + shift, width, height);
}

void WNUEVAOPERA::buildScreen(const QString& caption) {
    setWindowTitle(caption);
    setDesignedSize(11295, 6825);
    // The minimum window size is the designed size in pixels: 11295/15 by 6825/15, so 753 by 455.
    setMinimumSize(11295 / 15, 6825 / 15);
    background_ = new shell::BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"), QStringLiteral("bmp2"));
    const QColor grey(192, 192, 192);
    const QColor blue(0, 0, 192);
    using B = Band;

    auto* rect5 = shell::MakePanel(this, grey, Qt::black);
    place(rect5, B::Key, 1140, 210, 9030, 495);
    place(Styled(Label(this, "lbl6", QStringLiteral("Protocolo")), "Tahoma", 9.75, blue), B::Key, 1440, 345, 930, 240);
    cmbGXVPcabespro_ = List(this, "cmbGXVPcabespro");
    cmbGXVPcabespro_->setEnabled(false);
    place(cmbGXVPcabespro_, B::Key, 2535, 300, 495, 315);
    place(Styled(Label(this, "lbl7", QStringLiteral("Nro Escritura")), "Tahoma", 9.75, blue), B::Key, 3645, 345, 1260, 240);
    // The deed's number, year and bis come from the deed the panel was opened for. They are locked
    // and skipped by Tab.
    edtGXVPcabesnro_ = Shown(Number(this, "edtGXVPcabesnro", 6, 0, "#####0;-####0"));
    place(edtGXVPcabesnro_, B::Key, 5145, 300, 780, 315);
    place(Label(this, "lbl11", QStringLiteral("-")), B::Key, 6090, 360, 75, 195);
    edtGXVPcabesano_ = Shown(Number(this, "edtGXVPcabesano", 4, 0, "###0;-##0"));
    place(edtGXVPcabesano_, B::Key, 6240, 300, 570, 315);
    place(Styled(Label(this, "lbl8", QStringLiteral("Escritura Bis")), "Tahoma", 9.75, blue), B::Key, 8205, 345, 1200, 240);
    edtGXVPcabesbis_ = Shown(Number(this, "edtGXVPcabesbis", 3, 0, "##0;-#0"));
    place(edtGXVPcabesbis_, B::Key, 9450, 300, 465, 315);

    auto* rect3 = shell::MakePanel(this);
    place(rect3, B::Body, 600, 930, 10170, 4455);
    place(Styled(Label(this, "lbl15", QStringLiteral("Datos de la Percepción")), "Tahoma", 14.25, Qt::white), B::Body,
          4050, 1020, 3255, 345);
    place(Label(this, "lbl14", QStringLiteral("Tipo Operación")), B::Body, 735, 1680, 1320, 195);
    Btn_bactividad_ = shell::MakeButton(this, "Btn_bactividad", {}, QStringLiteral("Buscar en el Nomenclador"));
    place(Btn_bactividad_, B::Body, 2160, 1530, 510, 510);
    edtGXVOperanro_ = Number(this, "edtGXVOperanro", 4, 0, "###0;-##0");
    place(edtGXVOperanro_, B::Body, 2760, 1620, 570, 315);
    // Both description boxes take almost the same rectangle (tops 1530 and 1545), so they overlap
    // unless one of them is hidden.
    edtGXVOperadescrip_ = new shell::UpperBox(QStringLiteral("edtGXVOperadescrip"), this);
    edtGXVOperadescrip_->setMaxLength(100);
    shell::ShowOnly(edtGXVOperadescrip_);
    place(edtGXVOperadescrip_, B::Body, 3435, 1530, 7200, 510);
    edtGXVOperadescrip2_ = new shell::UpperBox(QStringLiteral("edtGXVOperadescrip2"), this);
    edtGXVOperadescrip2_->setMaxLength(100);
    // No label of its own stands beside it ("Tipo Operación" is the code's): it is named as the
    // panel's messages name it.
    edtGXVOperadescrip2_->setFileText(QStringLiteral("Descripción de la Operación"));
    place(edtGXVOperadescrip2_, B::Body, 3435, 1545, 7200, 510);
    place(Label(this, "Titu1cal", QStringLiteral("Base")), B::Body, 840, 2265, 435, 195);
    place(Label(this, "Titu2cal", QStringLiteral("de")), B::Body, 945, 2475, 225, 195);
    place(Label(this, "Tit_calculo", QStringLiteral("Cálculo")), B::Body, 735, 2700, 645, 195);
    edtGXVOperacalculo_ = new shell::UpperBox(QStringLiteral("edtGXVOperacalculo"), this);
    edtGXVOperacalculo_->setMaxLength(200);
    edtGXVOperacalculo_->setFileText(QStringLiteral("Base de Cálculo"));
    place(edtGXVOperacalculo_, B::Body, 1605, 2130, 9030, 795);
    place(Label(this, "lbl54", QStringLiteral("Provincial")), B::Body, 735, 3105, 855, 195);
    cmbGXVPdetprovin_ = List(this, "cmbGXVPdetprovin");
    place(cmbGXVPdetprovin_, B::Body, 2430, 3045, 495, 315);
    place(Label(this, "Tit_fecha", QStringLiteral("Fecha Instrumento")), B::Body, 735, 3540, 1590, 195);
    edtGXVPdetfecinst_ = new shell::DateBox(QStringLiteral("edtGXVPdetfecinst"), this);
    edtGXVPdetfecinst_->setMaxLength(10);
    edtGXVPdetfecinst_->setFont(shell::BoxFont());
    place(edtGXVPdetfecinst_, B::Body, 2430, 3480, 1200, 315);
    place(Label(this, "Tit_sujeto", QStringLiteral("Sujeto")), B::Body, 4185, 3540, 555, 195);
    cmbGXVPdetsujeto_ = List(this, "cmbGXVPdetsujeto");
    place(cmbGXVPdetsujeto_, B::Body, 4845, 3480, 2070, 315);
    auto* cuadro1 = NamedPanel(this, "Cuadro1", grey, QColor(64, 64, 64));
    place(cuadro1, B::Body, 7140, 3360, 3495, 1335);
    place(Styled(Label(this, "Tit_exento", QStringLiteral("Exento")), "Tahoma", 9, Qt::black), B::Body, 7305, 3540, 645, 210);
    cmbGXVPdettipexe_ = List(this, "cmbGXVPdettipexe");
    place(cmbGXVPdettipexe_, B::Body, 8025, 3480, 2595, 315);
    place(Label(this, "Tit_resol", QStringLiteral("Resol Nro")), B::Body, 7305, 3930, 855, 195);
    edtGXVPdetresnro_ = Number(this, "edtGXVPdetresnro", 6, 0, "#####0;-####0");
    place(edtGXVPdetresnro_, B::Body, 8430, 3870, 780, 315);
    place(Label(this, "Tit_barra", QStringLiteral("/")), B::Body, 9270, 3930, 105, 195);
    edtGXVPdetresano_ = Number(this, "edtGXVPdetresano", 4, 0, "###0;-##0");
    place(edtGXVPdetresano_, B::Body, 9420, 3870, 570, 315);
    place(Label(this, "Tit_porc", QStringLiteral("% de Exención")), B::Body, 7305, 4305, 1260, 195);
    edtGXVPdetporexe_ = Number(this, "edtGXVPdetporexe", 6, 2, "##0.00;-#0.00");
    edtGXVPdetporexe_->setRange(0, 100, "Porcentaje");
    place(edtGXVPdetporexe_, B::Body, 9210, 4245, 780, 315);
    place(Label(this, "Tit_valfiscal", QStringLiteral("Valuación Fiscal")), B::Body, 735, 4155, 1410, 195);
    edtGXVPdetvalfis_ = Number(this, "edtGXVPdetvalfis", 11, 2, "#######0.00;-######0.00");
    place(edtGXVPdetvalfis_, B::Body, 2430, 4095, 1305, 315);
    // "Cant Años" and "Cantidad" share one place, as do the rate, free rate and grantor boxes
    // further on. Only the hidden state set by apply() tells them apart.
    place(Label(this, "Tit_cantanos", QStringLiteral("Cant Años")), B::Body, 4185, 4155, 885, 195);
    place(Label(this, "Tit_cantidad", QStringLiteral("Cantidad")), B::Body, 4185, 4155, 765, 195);
    edtGXVPdetcantano_ = Number(this, "edtGXVPdetcantano", 3, 0, "##0;-#0");
    place(edtGXVPdetcantano_, B::Body, 5145, 4095, 465, 315);
    chkGXVPdetmasde_ = new QCheckBox(this);
    chkGXVPdetmasde_->setObjectName(QStringLiteral("chkGXVPdetmasde"));
    place(chkGXVPdetmasde_, B::Body, 5925, 4140, 315, 240);
    place(Label(this, "Tit_masde", QStringLiteral("Más de")), B::Body, 6285, 4155, 630, 195);
    place(Label(this, "Tit_tipocalc", QStringLiteral("Tipo Cálculo")), B::Body, 735, 4560, 1080, 195);
    cmbGXVOperatipo2_ = List(this, "cmbGXVOperatipo2");
    place(cmbGXVOperatipo2_, B::Body, 2430, 4500, 1440, 315);
    place(Label(this, "Tit_impfijo", QStringLiteral("Importe Fijo")), B::Body, 4185, 4560, 1005, 195);
    edtGXVOperaimpfijo2_ = Number(this, "edtGXVOperaimpfijo2", 7, 2, "###0.00;-##0.00");
    place(edtGXVOperaimpfijo2_, B::Body, 5925, 4500, 885, 315);
    place(Label(this, "Tit_baseimp", QStringLiteral("Base Imponible")), B::Body, 735, 4965, 1305, 195);
    edtGXVPdetbimp_ = Number(this, "edtGXVPdetbimp", 15, 2, "###########0.00;-##########0.00");
    place(edtGXVPdetbimp_, B::Body, 2430, 4905, 1725, 315);
    place(Label(this, "Tit_alic", QStringLiteral("Alícuota (%)")), B::Body, 4185, 4965, 1050, 195);
    place(Label(this, "Tit_cantotor", QStringLiteral("Cant Otorgantes")), B::Body, 4185, 4965, 1395, 195);
    // The computed rate is locked. Its free-typed counterpart, edtGXVPdetalic2_, is the box the
    // user can edit.
    edtGXVPdetalic_ = Shown(Number(this, "edtGXVPdetalic", 5, 3, "0.000;-.000"));
    // A code's rate reaches 100 %, one whole digit more than the box's own.
    edtGXVPdetalic_->showsUpTo(Money::fromUnits(100));
    place(edtGXVPdetalic_, B::Body, 5925, 4905, 675, 315);
    edtGXVPdetalic2_ = Number(this, "edtGXVPdetalic2", 5, 3, "0.000;-.000");
    place(edtGXVPdetalic2_, B::Body, 5925, 4905, 675, 315);
    edtGXVXotorga_ = Number(this, "edtGXVXotorga", 2, 0, "#0;-0");
    place(edtGXVXotorga_, B::Body, 5925, 4905, 360, 315);
    place(Label(this, "Tit_impcalculado", QStringLiteral("Imp Calculado")), B::Body, 7140, 4965, 1335, 195);
    edtGXVPdetimpcalc_ = Shown(Number(this, "edtGXVPdetimpcalc", 10, 2, "######0.00;-#####0.00"));
    // No rate is above 100 %: a tax is at most its base, whatever digits the line keeps for it.
    edtGXVPdetimpcalc_->showsUpTo(edtGXVPdetbimp_->largestValue());
    place(edtGXVPdetimpcalc_, B::Body, 8790, 4905, 1200, 315);

    auto* rect47 = shell::MakePanel(this, grey, Qt::black);
    place(rect47, B::Body, 600, 5355, 10170, 495);
    place(Styled(Label(this, "lbl48", QStringLiteral("Importe Sellado")), "Tahoma", 12, QColor(0, 0, 255)), B::Body,
          4200, 5460, 1965, 285);
    edtGXVPdetimpsel_ = Shown(Number(this, "edtGXVPdetimpsel", 10, 2, "######0.00;-#####0.00"));
    edtGXVPdetimpsel_->showsUpTo(edtGXVPdetbimp_->largestValue());
    {
        QFont f(QStringLiteral("Tahoma"));
        f.setPointSizeF(9.75);
        f.setBold(true);
        edtGXVPdetimpsel_->setFont(f);
        edtGXVPdetimpsel_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    }
    place(edtGXVPdetimpsel_, B::Body, 6330, 5445, 1350, 330);

    auto* rect50 = shell::MakePanel(this, QColor(195, 195, 195), QColor(64, 64, 64));
    place(rect50, B::Buttons, 4590, 5955, 2325, 735);
    // Kept so loadPictures can fit the three buttons into this panel once their pictures are
    // known.
    buttonPanel_ = rect50;
    Grabo_ = shell::MakeButton(this, "Grabo", {}, QStringLiteral("Grabar"));
    place(Grabo_, B::Buttons, 4725, 6030, 615, 615);
    Btn_refresh_ = shell::MakeButton(this, "Btn_refresh", {}, QStringLiteral("Refrescar"));
    place(Btn_refresh_, B::Buttons, 5400, 6030, 615, 615);
    Btn_cancel_ = shell::MakeButton(this, "Btn_cancel", {}, QStringLiteral("Cancelar"));
    place(Btn_cancel_, B::Buttons, 6090, 6030, 615, 615);
    setEscapeButton(Btn_cancel_);
    // The last field a user meets is followed by the save: Enter goes there, never back to the
    // code, whose check would start the operation over.
    setEnterEndButton(Grabo_);
    // Panels behind the controls, each above those made before it: the exemption group lies
    // on the operation's panel, not under it.
    for (QFrame* r : {rect50, rect47, cuadro1, rect3, rect5})
        r->lower();
    // The background is lowered last, so it ends beneath every panel.
    background_->lower();

    // Only these boxes get this filter, so only they record focus and run leave rules. The deed
    // key and the computed boxes never do.
    for (QWidget* w : std::initializer_list<QWidget*>{
             edtGXVOperanro_, edtGXVOperadescrip2_, edtGXVOperacalculo_, cmbGXVPdetprovin_, edtGXVPdetfecinst_,
             cmbGXVPdetsujeto_, cmbGXVPdettipexe_, edtGXVPdetresnro_, edtGXVPdetresano_, edtGXVPdetporexe_,
             edtGXVPdetvalfis_, edtGXVPdetcantano_, chkGXVPdetmasde_, edtGXVXotorga_, cmbGXVOperatipo2_,
             edtGXVOperaimpfijo2_, edtGXVPdetbimp_, edtGXVPdetalic2_})
        watch(w);
    // Tab starts at the picker button. It differs from the watch order: the base and free rate
    // come before the grantors, the calculation type and the fixed amount, and the three buttons
    // close the chain.
    QWidget* previous = Btn_bactividad_;
    for (QWidget* w : std::initializer_list<QWidget*>{
             edtGXVOperanro_, edtGXVOperadescrip2_, edtGXVOperacalculo_, cmbGXVPdetprovin_, edtGXVPdetfecinst_,
             cmbGXVPdetsujeto_, cmbGXVPdettipexe_, edtGXVPdetresnro_, edtGXVPdetresano_, edtGXVPdetporexe_,
             edtGXVPdetvalfis_, edtGXVPdetcantano_, chkGXVPdetmasde_, edtGXVPdetbimp_, edtGXVPdetalic2_,
             edtGXVXotorga_, cmbGXVOperatipo2_, edtGXVOperaimpfijo2_, Grabo_, Btn_refresh_, Btn_cancel_}) {
        setTabOrder(previous, w);
        previous = w;
    }
    for (QComboBox* list : {cmbGXVPdetsujeto_, cmbGXVPdettipexe_, cmbGXVOperatipo2_, cmbGXVPdetprovin_})
        connect(list, &QComboBox::activated, this, [this, list](int) {
            if (!settingLists_ && !closeAsked())
                runEvent([this, list] { clickList(list); });
        });
    // A tick reaches calc_ at once, without a display. The leave rule for the box sets it again
    // and shows it.
    connect(chkGXVPdetmasde_, &QCheckBox::clicked, this, [this](bool ticked) { calc_->setMasDe(ticked ? 1 : 0); });

    onClick(Btn_bactividad_, [this] { picker(); });
    onClick(Grabo_, [this] { save(); });
    onClick(Btn_refresh_, [this] { refresh(); });
    onClick(Btn_cancel_, [this] {
        if (confirmUserClose())
            askClose();
    });
    KeepLabelsClear(this);
}

void WNUEVAOPERA::watch(QWidget* box) {
    box->installEventFilter(this);
}

void WNUEVAOPERA::gx_Init_all() {
    // Clears the code typed, the WPERCIBE answers kept between saves, and the box being edited.
    codeInBox_ = 0;
    answer_ = {};
    editing_ = nullptr;
}

void WNUEVAOPERA::loadCombos() {
    // Raised for the whole refill, so no list choice runs a rule while the items are replaced.
    settingLists_ = true;
    cmbGXVPcabespro_->clear();
    for (const QString& p : protocols())
        cmbGXVPcabespro_->addItem(p, p);
    cmbGXVPdetprovin_->clear();
    cmbGXVPdetprovin_->addItem(QStringLiteral("S"), QStringLiteral("S"));
    cmbGXVPdetprovin_->addItem(QStringLiteral("N"), QStringLiteral("N"));
    cmbGXVPdetsujeto_->clear();
    // Each item's data is the value calc_ stores. ListValue reads it back as an int, so the
    // subject is 1 to 4, the exemption kind 1 or 2, and the calculation type 1 to 3.
    cmbGXVPdetsujeto_->addItem(QStringLiteral("Alcanzado"), 1);
    cmbGXVPdetsujeto_->addItem(QStringLiteral("Exento Comprador"), 2);
    cmbGXVPdetsujeto_->addItem(QStringLiteral("Exento Vendedor"), 3);
    cmbGXVPdetsujeto_->addItem(QStringLiteral("Exento Ambos"), 4);
    cmbGXVPdettipexe_->clear();
    cmbGXVPdettipexe_->addItem(QStringLiteral("Por Resol Nro"), 1);
    cmbGXVPdettipexe_->addItem(QStringLiteral("Por Art 112 CF DecReg"), 2);
    cmbGXVOperatipo2_->clear();
    cmbGXVOperatipo2_->addItem(QStringLiteral("Gravada"), 1);
    cmbGXVOperatipo2_->addItem(QStringLiteral("No Gravada"), 2);
    cmbGXVOperatipo2_->addItem(QStringLiteral("Exenta"), 3);
    settingLists_ = false;
    FitListsToItems(this);
    KeepLabelsClear(this);
}

void WNUEVAOPERA::loadPictures() {
    background_->load();
    ButtonPicture(Btn_bactividad_, QStringLiteral(".\\Buscar4.jpg"), QStringLiteral("..."));
    ButtonPicture(Grabo_, QStringLiteral(".\\Grabar.jpg"), QStringLiteral("Grabar"));
    ButtonPicture(Btn_refresh_, QStringLiteral(".\\Refrescar1.jpg"), QStringLiteral("Refres"));
    ButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Salir"));
    FitButtonRow(buttonPanel_, {Grabo_, Btn_refresh_, Btn_cancel_});
}

QWidget* WNUEVAOPERA::firstBox() const { return edtGXVOperanro_; }

void WNUEVAOPERA::startEvent() {
    // The calculator's starting effects are applied before the focus is set.
    const ScreenEffects fx = calc_->start();
    apply(fx);
    // The entry starts on its first box (the operation code): the deed's key above only shows.
    if (fx.focus.empty())
        firstBox()->setFocus();
}

void WNUEVAOPERA::activated() {
    FormBase::activated();
    // The status panels are cleared both when the panel becomes active and when it stops being
    // active.
    frame().statusPanels().clearPanels();
}

void WNUEVAOPERA::deactivated() {
    FormBase::deactivated();
    frame().statusPanels().clearPanels();
}

void WNUEVAOPERA::onUnload() {
    // Tells the hooks the panel is closing, but only when a calculator exists.
    if (calc_)
        CurrentParcelHooks().panelClosing(ParcelStep{ctx(), deed_, *calc_});
}

// Parcels the entry saved are stored already, for the code in the box or one before it: leaving
// without saving the line deletes them, so every way out asks first, as the deed editors do for
// their stored lines.
bool WNUEVAOPERA::holdsStoredParcels() const {
    return calc_ && CurrentParcelHooks().discardsParcels(ParcelStep{ctx(), deed_, *calc_});
}

bool WNUEVAOPERA::confirmUserClose() {
    // Asks only when leaving would discard parcels already stored. Otherwise the close goes ahead.
    return !holdsStoredParcels() || dialogs().ask("Esta seguro de Salir sin Grabar?", false);
}

// Holds unsaved work when the base form says so, or when parcels are stored for this line.
bool WNUEVAOPERA::holdsUnsavedWork() const { return FormBase::holdsUnsavedWork() || holdsStoredParcels(); }

void WNUEVAOPERA::GXMoveMnu(int code) {
    // Menu code 4 refreshes and 7 acts as Enter. Every other code does nothing.
    if (code == 4)
        refresh();
    else if (code == 7)
        Gx_Enter_exec();
}

// Enter: the refresh routine; it shows the values and recomputes nothing.
void WNUEVAOPERA::Gx_Enter_exec() { refresh(); }

bool WNUEVAOPERA::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Remembers the box that takes the focus, so readEditing, picker and display know which box
    // holds typed text.
    if (w && event->type() == QEvent::FocusIn)
        editing_ = w;
    // Leave rules run only while the panel is open and no close has been asked.
    if (shell::RunsLeaveRule(w, event) && isOpen() && !closeAsked()) {
        // A box holding a text it refuses is never left (it takes its leave), so no rule reads
        // it. While the focus moves, the application's focus is already the box it goes to.
        const bool codeUnchecked = w == edtGXVOperanro_ && leavesCodeUnchecked(QApplication::focusWidget());
        if (!codeUnchecked)
            runEvent([this, w] { leaveControl(w); });
    }
    return FormBase::eventFilter(watched, event);
}

bool WNUEVAOPERA::leavesCodeUnchecked(const QWidget* to) const {
    // With no widget to go to, the code is always checked.
    if (!to)
        return false;
    // Going to the picker button never runs the check. Going to a box filled before the code skips
    // it only when the code text was not changed.
    return to == Btn_bactividad_ || (!edtGXVOperanro_->isModified() && fillsBeforeTheCode(to));
}

int WNUEVAOPERA::ListValue(const QComboBox* list) {
    // Gives 0 when nothing is selected, and otherwise the item's data read as an int.
    return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

void WNUEVAOPERA::setList(QComboBox* list, int value) { chooseData(list, value); }

void WNUEVAOPERA::setListText(QComboBox* list, const std::string& text) { chooseData(list, Q(text)); }

// The lists hold a few items, each value once: a look at each costs less than the model's search.
void WNUEVAOPERA::chooseData(QComboBox* list, const QVariant& value) {
    // Looks for the item whose data equals the value. A value not in the list leaves index at -1,
    // which clears the selection.
    int index = -1;
    for (int i = 0; i < list->count() && index < 0; ++i)
        if (list->itemData(i) == value)
            index = i;
    // Already showing that item: nothing is set.
    if (index == list->currentIndex())
        return;
    // Restores the flag as it was, not to false, so a call made while the lists are being filled
    // keeps them guarded.
    const bool was = settingLists_;
    settingLists_ = true;
    list->setCurrentIndex(index);
    settingLists_ = was;
}

void WNUEVAOPERA::leaveControl(QWidget* box) {
    // Clears the record of a box once it is read, so readEditing does not read it a second time.
    if (editing_ == box)
        editing_ = nullptr;
    PerceptionCalculator& c = *calc_;
    auto money = [](shell::NumberBox* b) { return b->value(); };
    auto whole = [](shell::NumberBox* b) { return static_cast<int>(b->intValue()); };
    if (box == edtGXVOperanro_) {
        // The code box only saves its value and runs codeCheck. Everything that follows comes from
        // the calculator's effects.
        codeInBox_ = whole(edtGXVOperanro_);
        codeCheck();
    } else if (box == edtGXVPdetfecinst_) {
        apply(c.leaveInstrumentDate(edtGXVPdetfecinst_->value()));
    } else if (box == cmbGXVPdetsujeto_) {
        apply(c.leaveSujeto(ListValue(cmbGXVPdetsujeto_)));
    } else if (box == edtGXVPdetresano_) {
        apply(c.leaveResolutionYear(whole(edtGXVPdetresano_)));
    } else if (box == edtGXVPdetporexe_) {
        apply(c.leaveExemptionPercent(money(edtGXVPdetporexe_)));
    } else if (box == edtGXVPdetvalfis_) {
        apply(c.leaveValuation(money(edtGXVPdetvalfis_)));
    } else if (box == edtGXVPdetcantano_) {
        apply(c.leaveYears(whole(edtGXVPdetcantano_)));
    } else if (box == edtGXVXotorga_) {
        apply(c.leaveGrantors(whole(edtGXVXotorga_)));
    } else if (box == cmbGXVPdetprovin_) {
        apply(c.leaveProvincial(cmbGXVPdetprovin_->currentText().toStdString()));
    } else if (box == edtGXVOperadescrip2_) {
        apply(c.leaveFreeDescription(ToUpper(edtGXVOperadescrip2_->value())));
    } else if (box == edtGXVPdetalic2_) {
        apply(c.leaveFreeRate(money(edtGXVPdetalic2_)));
    } else if (box == edtGXVOperaimpfijo2_) {
        apply(c.leaveFreeFixedAmount(money(edtGXVOperaimpfijo2_)));
    } else if (box == edtGXVPdetbimp_) {
        apply(c.leaveBase(money(edtGXVPdetbimp_)));
    } else if (box == edtGXVOperacalculo_) {
        // The calculation text, resolution number and Más de tick only set the value and show it.
        // No rule runs for them.
        c.setCalculo(ToUpper(edtGXVOperacalculo_->value()));
        display();
    } else if (box == edtGXVPdetresnro_) {
        c.setResolutionNumber(static_cast<long>(edtGXVPdetresnro_->intValue()));
        display();
    } else if (box == chkGXVPdetmasde_) {
        c.setMasDe(chkGXVPdetmasde_->isChecked() ? 1 : 0);
        display();
    } else if (box == cmbGXVPdettipexe_ || box == cmbGXVOperatipo2_) {
        display();
    } else if (!readOwnBox(box)) {
        return;
    }
}

void WNUEVAOPERA::clickList(QComboBox* list) {
    // The value is taken from the item's data. For the subject, exemption kind and calculation
    // type, calc_ returns effects to apply.
    const int value = ListValue(list);
    if (list == cmbGXVPdetsujeto_)
        apply(calc_->clickSujeto(value));
    else if (list == cmbGXVPdettipexe_)
        apply(calc_->clickExemptionKind(value));
    else if (list == cmbGXVOperatipo2_)
        apply(calc_->clickFreeType(value));
    else if (list == cmbGXVPdetprovin_) {
        // Only the value is taken; its rule runs when the list is left.
        calc_->setProvincial(list->currentText().toStdString());
        display();
    }
}

void WNUEVAOPERA::readEditing() {
    QWidget* box = editing_;
    if (!box)
        return;
    auto* line = qobject_cast<QLineEdit*>(box);
    // A box left already holds its value; only text typed since is read.
    if (line && !line->isModified())
        return;
    // Runs the same rule as leaving that box. Lists and the check box have no modified flag, so
    // they are always read again.
    leaveControl(box);
    if (line)
        line->setModified(false);
}

void WNUEVAOPERA::codeCheck() {
    // When the check is not allowed, the values are only shown again.
    if (!codeCheckAllowed()) {
        display();
        return;
    }
    CodeCheck check = calc_->leaveCode(codeInBox_);
    apply(check.effects);
    // The parcel step is skipped when the effects close the panel, a close was asked, or the code
    // needs no parcels.
    if (check.effects.closeAfterEvent || closeAsked() || !check.parcelsStep)
        return;
    // The hook opens the parcel list only when it hands back a total: without one the panel
    // shows what it showed.
    std::optional<Money> total;
    callFormIf(
        [&] {
            total = CurrentParcelHooks().afterCodeCheck(ParcelStep{ctx(), deed_, *calc_});
            return total.has_value();
        },
        true);
    // A total from the hook goes back to the calculator, and its effects are applied like any
    // other rule's.
    if (total)
        apply(calc_->parcelsTotal(*total));
}

void WNUEVAOPERA::picker() {
    // While the code box is being edited, its text is taken as it stands. Clearing the modified
    // flag stops readEditing and display from treating it as still being typed.
    if (editing_ == edtGXVOperanro_) {
        // The code is read as it stands; its check runs when the code box is left.
        codeInBox_ = static_cast<int>(edtGXVOperanro_->intValue());
        edtGXVOperanro_->setModified(false);
    } else {
        readEditing();
    }
    // When the picker is not allowed, the values are shown again and no form opens.
    if (!pickerAllowed()) {
        refresh();
        return;
    }
    int mode = 0;
    // The current code goes in as the starting value. The picker hands its choice back in the same
    // variable, with mode 0.
    int code = codeInBox_;
    // The code picked is taken before the refresh that follows the picker shows the values.
    callForm([&] {
        nomenclator::WCONSULTANOMENCLADOR::GXObjDsp(mode, code);
        codeInBox_ = code;
    });
    // Focus and editing_ return to the code box, so leaving it later runs the check on the picked
    // code.
    edtGXVOperanro_->setFocus();
    editing_ = edtGXVOperanro_;
}

void WNUEVAOPERA::save() {
    // Text still in the box being edited is read first, so the save judges what the screen shows.
    readEditing();
    SaveCheck check = calc_->save(codeInBox_, notary());
    apply(check.effects);
    if (check.refused)
        return;
    PerceivedAnswer answer;
    // Without the WPERCIBE question, the line is stored with percibe "N".
    answer.percibe = "N";
    if (check.asksPerceived) {
        int accepted = 0;
        Money tax = calc_->values().pDetImpSel;
        callForm([&] {
            // The answers live in answer_, so a second try opens with the answers given last time.
            WPERCIBE::GXObjDsp(accepted, answer_.percibe, answer_.noPerc, answer_.number, answer_.year,
                               answer_.impDeu, tax);
        });
        // Anything but 1 means the answers were not accepted: nothing is stored.
        if (accepted != 1) {
            say("No Graba");
            return;
        }
        answer = answer_;
    }
    const NewOperationLine line = calc_->lineToStore(deed_, answer, notary());
    display();
    // The line and the confirmation of the parcel groups it took: both or neither.
    const ParcelStep step{ctx(), deed_, *calc_};
    const LineWritten written = StoreOperation(ctx(), line, CurrentParcelHooks().takenGroups(step));
    // Both are reported, the panel closes, and the user can't try again from here.
    if (statements::Gone(written.lack) || written.lack == statements::Lack::DeedAnnulled) {
        // The deed the line was for is gone or annulled elsewhere: no try again could store it,
        // so the panel closes and its editor finds out what became of the deed.
        statements::TellLack(db(), dialogs(), written.lack, "No se grabó la Operación.");
        askClose();
        return;
    }
    if (written.outcome != db::RecordOutcome::Done) {
        // Nothing stored: the user keeps the panel and the values to try again.
        if (!db::TellIfReadFailed(db(), dialogs(), written.outcome, "No se grabó la Operación."))
            TellNotWritten(dialogs(), written.outcome, db().lastError());
        return;
    }
    // The hooks hear about the line only after it is stored, and the panel then closes.
    CurrentParcelHooks().afterLineStored(step);
    askClose();
}

void WNUEVAOPERA::say(const std::string& text) {
    dialogs().message(text, BoxIcon::Information);
}

void WNUEVAOPERA::apply(const ScreenEffects& fx) {
    // Laying the labels out again costs more than the check itself: only when a caption or the
    // set of boxes shown changed.
    bool layoutChanged = false;
    // A box changes only when its hidden state disagrees with the request. Asking to show a box
    // that is already visible changes nothing and lays nothing out.
    for (const auto& [name, shown] : fx.shown)
        if (QWidget* w = control(name); w && w->isHidden() == shown) {
            w->setVisible(shown);
            layoutChanged = true;
        }
    for (const auto& [name, locked] : fx.locked) {
        QWidget* w = control(name);
        // Line edits become read-only and other controls are disabled, so a locked text box still
        // shows its value.
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setReadOnly(locked);
        else if (w)
            w->setEnabled(!locked);
    }
    for (const auto& [name, caption] : fx.captions)
        if (auto* l = qobject_cast<QLabel*>(control(name)); l && l->text() != Q(caption)) {
            l->setText(Q(caption));
            layoutChanged = true;
        }
    if (layoutChanged)
        labelsKept_.apply();
    display();
    // The status text goes to panel 3 of the frame's status panels.
    if (fx.statusText)
        frame().statusPanels().setPanel(3, *fx.statusText);
    for (const std::string& m : fx.messages)
        say(m);
    // A rule run by leaving a box with a press on another control leaves the focus there.
    if (!fx.focus.empty())
        if (QWidget* w = control(fx.focus); w && w->isVisible())
            moveFocusFromLeave(w);
    // The close is asked last, after the messages have been shown.
    if (fx.closeAfterEvent)
        askClose();
}

QWidget* WNUEVAOPERA::control(const std::string& name) {
    // The map is built on first use from every named child. emplace keeps the first widget for a
    // repeated name, and widgets created after that first call are never added.
    if (controls_.empty())
        for (QWidget* w : findChildren<QWidget*>())
            if (!w->objectName().isEmpty())
                controls_.emplace(w->objectName().toStdString(), w);
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void WNUEVAOPERA::display() {
    // Before a calculator exists there is nothing to show.
    if (!calc_)
        return;
    // Text typed into the box being edited and not read yet stays as typed.
    auto* typing = qobject_cast<QLineEdit*>(editing_);
    // Only a line edit with typed, unread text is kept, so a box the user is typing in is not
    // overwritten by the calculator's older value.
    const bool keep = typing && typing->isModified();
    const QString typed = keep ? typing->text() : QString();
    const OperationValues& v = calc_->values();
    edtGXVPcabesnro_->setIntValue(deed_.number);
    edtGXVPcabesano_->setIntValue(deed_.year);
    edtGXVPcabesbis_->setIntValue(deed_.bis);
    setListText(cmbGXVPcabespro_, deed_.protocol);
    edtGXVOperanro_->setIntValue(codeInBox_);
    edtGXVOperadescrip_->showText(Q(ToUpper(v.operaDescrip)));
    edtGXVOperadescrip2_->showText(Q(ToUpper(v.operaDescrip2)));
    edtGXVOperacalculo_->showText(Q(ToUpper(v.operaCalculo)));
    setListText(cmbGXVPdetprovin_, v.pDetProvin);
    edtGXVPdetfecinst_->setValue(v.pDetFecInst);
    setList(cmbGXVPdetsujeto_, v.pDetSujeto);
    setList(cmbGXVPdettipexe_, v.pDetTipExe);
    edtGXVPdetresnro_->setIntValue(v.pDetResNro);
    edtGXVPdetresano_->setIntValue(v.pDetResAno);
    edtGXVPdetporexe_->setValue(v.pDetPorExe);
    edtGXVPdetvalfis_->setValue(v.pDetValFis);
    edtGXVPdetcantano_->setIntValue(v.pDetCantAno);
    chkGXVPdetmasde_->setChecked(v.pDetMasDe == 1);
    edtGXVXotorga_->setIntValue(v.xotorga);
    setList(cmbGXVOperatipo2_, v.operaTipo2);
    edtGXVOperaimpfijo2_->setValue(v.operaImpFijo2);
    edtGXVPdetbimp_->setValue(v.pDetBImp);
    edtGXVPdetalic_->setValue(v.pDetAlic);
    edtGXVPdetalic2_->setValue(v.pDetAlic2);
    edtGXVPdetimpcalc_->setValue(v.pDetImpCalc);
    edtGXVPdetimpsel_->setValue(v.pDetImpSel);
    // displayOwn runs after the shared boxes have been filled.
    displayOwn();
    if (keep) {
        typing->setText(typed);
        // The flag is set again, so readEditing still reads the text when the box is left or the
        // panel saves.
        typing->setModified(true);
    }
}

}  // namespace tarvi::operations
