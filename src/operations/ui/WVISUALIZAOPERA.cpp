/*
 * Shows one stored operation line of a deed in read-only boxes, with the nomenclator's description
 * and rate for the deed date. GXObjDsp puts the deed key, line number and deed date on a waiting
 * form and runs it. startEvent hides every optional group, reads the line, looks up its code and
 * derives descrip_, calculo_ and rate_. applyLayout then shows and captions the groups that the
 * code and its nomenclator type call for. display copies the deed key, the line and these derived
 * fields into the boxes, and parcels opens the line's parcel list and redraws afterwards.
 */
#include "operations/ui/WVISUALIZAOPERA.h"

#include "common/Format.h"
#include "nomenclator/NomenclatorLookup.h"
#include "operations/ui/OperationLooks.h"
#include "operations/ui/ParcelFormParts.h"
#include "shell/Boxes.h"
#include "shell/Entries.h"
#include "shell/FormParts.h"
#include "shell/Pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tarvi::operations {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Serves as the button caption and as both the id and the text of the one own menu item, so
// ownCommand matches ids against this same text.
constexpr const char* kParcelsItem = "Visualiza Inmue";

// Linear search: true when code equals any listed value, false for an empty list; In(84, {82, 84,
// 86}) is true.
bool In(int code, std::initializer_list<int> codes) {
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

// Returns what ShowOnly returns, so creating, locking and storing a number box fit in one
// expression.
shell::NumberBox* Locked(shell::NumberBox* b) {
    return shell::ShowOnly(b);
}

}  // namespace

// Only builds the widgets; no record is read here.
WVISUALIZAOPERA::WVISUALIZAOPERA() : FormBase(QString::fromLatin1(kName), QStringLiteral("VisualizaOpera")) {
    buildScreen();
}

void WVISUALIZAOPERA::buildScreen() {
    setWindowTitle(QStringLiteral("Visualiza Operación"));
    setDesignedSize(10350, 6825);
    // The designed size is in twips; at 15 twips per pixel (1440 per inch at 96 dpi) the minimum
    // is 690 by 455 pixels.
    setMinimumSize(10350 / 15, 6825 / 15);
    background_ = new shell::BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"), QStringLiteral("bmp2"));
    const QColor grey(192, 192, 192);
    const QColor blue(0, 0, 192);
    // Each placement gives left, top, width and height in twips, as the designed size does.
    auto at = PlaceTwips;

    auto* rect5 = NamedPanel(this, "Rect5", grey, Qt::black);
    at(rect5, 630, 210, 9030, 495);
    at(StyledLabel(NamedLabel(this, "lbl6", QStringLiteral("Protocolo")), "Tahoma", 9.75, blue), 930, 345, 930, 240);
    cmbGXVPcabespro_ = NamedList(this, "cmbGXVPcabespro");
    // Disabled, so the list only shows the deed's protocol chosen by display.
    cmbGXVPcabespro_->setEnabled(false);
    at(cmbGXVPcabespro_, 2025, 300, 495, 315);
    at(StyledLabel(NamedLabel(this, "lbl7", QStringLiteral("Nro Escritura")), "Tahoma", 9.75, blue), 3135, 345, 1260, 240);
    // A number box takes its places, its decimals and a display picture: here six places, no
    // decimals.
    edtGXVPcabesnro_ = Locked(NamedNumber(this, "edtGXVPcabesnro", 6, 0, "#####0;-####0"));
    at(edtGXVPcabesnro_, 4635, 300, 780, 315);
    at(NamedLabel(this, "lbl11", QStringLiteral("-")), 5580, 360, 75, 195);
    edtGXVPcabesano_ = Locked(NamedNumber(this, "edtGXVPcabesano", 4, 0, "###0;-##0"));
    at(edtGXVPcabesano_, 5730, 300, 570, 315);
    at(StyledLabel(NamedLabel(this, "lbl8", QStringLiteral("Escritura Bis")), "Tahoma", 9.75, blue), 7695, 345, 1200, 240);
    edtGXVPcabesbis_ = Locked(NamedNumber(this, "edtGXVPcabesbis", 3, 0, "##0;-#0"));
    at(edtGXVPcabesbis_, 8940, 300, 465, 315);

    auto* rect3 = NamedPanel(this, "Rect3", shell::PanelColour(), Qt::black);
    at(rect3, 90, 885, 10170, 4440);
    at(StyledLabel(NamedLabel(this, "lbl15", QStringLiteral("Datos de la Percepción")), "Tahoma", 14.25, Qt::white), 3540,
       975, 3255, 345);
    at(NamedLabel(this, "lbl14", QStringLiteral("Tipo Operación")), 225, 1635, 1320, 195);
    edtGXVOperanro_ = Locked(NamedNumber(this, "edtGXVOperanro", 4, 0, "###0;-##0"));
    at(edtGXVOperanro_, 2250, 1575, 570, 315);
    // Text boxes are not NumberBoxes, so they are made show-only with ShowOnly rather than Locked.
    edtGXVOperadescrip_ = new shell::UpperBox(QStringLiteral("edtGXVOperadescrip"), this);
    edtGXVOperadescrip_->setMaxLength(100);
    shell::ShowOnly(edtGXVOperadescrip_);
    at(edtGXVOperadescrip_, 2925, 1470, 7200, 510);
    at(NamedLabel(this, "lbl18", QStringLiteral("Base")), 330, 2265, 435, 195);
    at(NamedLabel(this, "lbl19", QStringLiteral("de")), 435, 2475, 225, 195);
    at(NamedLabel(this, "Tit_calculo", QStringLiteral("Cálculo")), 225, 2700, 645, 195);
    edtGXVOperacalculo_ = new shell::UpperBox(QStringLiteral("edtGXVOperacalculo"), this);
    edtGXVOperacalculo_->setMaxLength(200);
    shell::ShowOnly(edtGXVOperacalculo_);
    at(edtGXVOperacalculo_, 1095, 2130, 9030, 795);
    at(NamedLabel(this, "lbl53", QStringLiteral("Provincial")), 225, 3150, 855, 195);
    edtGXVPdetprovin_ = new shell::UpperBox(QStringLiteral("edtGXVPdetprovin"), this);
    edtGXVPdetprovin_->setMaxLength(2);
    at(edtGXVPdetprovin_, 1920, 3090, 360, 315);
    at(StyledLabel(NamedLabel(this, "lbl55", QStringLiteral("(S/N)")), "MS Sans Serif", 8.25, Qt::white), 2310, 3150, 480,
       195);
    at(NamedLabel(this, "Tit_fecha", QStringLiteral("Fecha Instrumento")), 225, 3615, 1590, 195);
    edtGXVPdetfecinst_ = new shell::DateBox(QStringLiteral("edtGXVPdetfecinst"), this);
    shell::ShowOnly(edtGXVPdetfecinst_);
    at(edtGXVPdetfecinst_, 1920, 3555, 1200, 315);
    at(NamedLabel(this, "Tit_sujeto", QStringLiteral("Sujeto")), 3675, 3615, 555, 195);
    cmbGXVPdetsujeto_ = NamedList(this, "cmbGXVPdetsujeto");
    at(cmbGXVPdetsujeto_, 4335, 3555, 2070, 315);
    // The grey panel behind the exemption controls, which the layout hides and shows with them.
    auto* cuadro1 = NamedPanel(this, "Cuadro1", grey, QColor(64, 64, 64));
    at(cuadro1, 6630, 3435, 3480, 1335);
    at(StyledLabel(NamedLabel(this, "Tit_exento", QStringLiteral("Exento")), "Tahoma", 9, Qt::black), 6795, 3615, 645, 210);
    cmbGXVPdettipexe_ = NamedList(this, "cmbGXVPdettipexe");
    cmbGXVPdettipexe_->setEnabled(false);
    at(cmbGXVPdettipexe_, 7515, 3555, 2490, 315);
    at(NamedLabel(this, "Tit_resol", QStringLiteral("Resol Nro")), 6795, 4005, 855, 195);
    at(NamedLabel(this, "Tit_barra", QStringLiteral("/")), 8760, 4005, 105, 195);
    edtGXVPdetresnro_ = Locked(NamedNumber(this, "edtGXVPdetresnro", 6, 0, "#####0;-####0"));
    at(edtGXVPdetresnro_, 7920, 3945, 780, 315);
    edtGXVPdetresano_ = Locked(NamedNumber(this, "edtGXVPdetresano", 4, 0, "###0;-##0"));
    at(edtGXVPdetresano_, 8910, 3945, 570, 315);
    at(NamedLabel(this, "Tit_porc", QStringLiteral("% de Exención")), 6795, 4380, 1260, 195);
    edtGXVPdetporexe_ = Locked(NamedNumber(this, "edtGXVPdetporexe", 6, 2, "##0.00;-#0.00"));
    at(edtGXVPdetporexe_, 8700, 4320, 780, 315);
    at(NamedLabel(this, "Tit_valfiscal", QStringLiteral("Valuación Fiscal")), 225, 4230, 1410, 195);
    edtGXVPdetvalfis_ = Locked(NamedNumber(this, "edtGXVPdetvalfis", 11, 2, "#######0.00;-######0.00"));
    at(edtGXVPdetvalfis_, 1920, 4170, 1305, 315);
    at(NamedLabel(this, "Tit_cantanos", QStringLiteral("Cant Años")), 3675, 4230, 885, 195);
    edtGXVPdetcantano_ = Locked(NamedNumber(this, "edtGXVPdetcantano", 3, 0, "##0;-#0"));
    at(edtGXVPdetcantano_, 4635, 4170, 465, 315);
    at(NamedLabel(this, "Tit_masde", QStringLiteral("Más de")), 5775, 4230, 630, 195);
    // Tristate so that display can show a stored value other than 0 or 1 as partially checked.
    chkGXVPdetmasde_ = new QCheckBox(this);
    chkGXVPdetmasde_->setObjectName(QStringLiteral("chkGXVPdetmasde"));
    chkGXVPdetmasde_->setEnabled(false);
    chkGXVPdetmasde_->setTristate(true);
    at(chkGXVPdetmasde_, 5415, 4215, 315, 240);
    at(NamedLabel(this, "Tit_tipocalc", QStringLiteral("Tipo Cálculo")), 210, 4605, 1080, 195);
    cmbGXVOperatipo2_ = NamedList(this, "cmbGXVOperatipo2");
    at(cmbGXVOperatipo2_, 1905, 4545, 1440, 315);
    at(NamedLabel(this, "Tit_impfijo", QStringLiteral("Importe Fijo")), 3660, 4605, 1005, 195);
    // Left editable and not locked; it shows fixed2_, which no read fills.
    edtGXVOperaimpfijo2_ = NamedNumber(this, "edtGXVOperaimpfijo2", 7, 2, "###0.00;-##0.00");
    at(edtGXVOperaimpfijo2_, 5400, 4545, 885, 315);
    at(NamedLabel(this, "Tit_baseimp", QStringLiteral("Base Imponible")), 225, 5010, 1305, 195);
    edtGXVPdetbimp_ = Locked(NamedNumber(this, "edtGXVPdetbimp", 15, 2, "###########0.00;-##########0.00"));
    at(edtGXVPdetbimp_, 1920, 4950, 1725, 315);
    at(NamedLabel(this, "Tit_alic", QStringLiteral("Alícuota (%)")), 3510, 5010, 1050, 195);
    edtGXVPdetalic_ = Locked(NamedNumber(this, "edtGXVPdetalic", 5, 3, "0.000;-.000"));
    // A code's rate reaches 100 %, one whole digit more than the box's own.
    edtGXVPdetalic_->showsUpTo(Money::fromUnits(100));
    at(edtGXVPdetalic_, 5415, 4950, 675, 315);
    // Sits at the same place as the rate's label and box; the layout shows this pair only for
    // codes 20 to 22, where it hides the rate.
    at(NamedLabel(this, "Tit_cantotor", QStringLiteral("Cant Otorgantes")), 3510, 5010, 1395, 195);
    edtGXVXotorga_ = Locked(NamedNumber(this, "edtGXVXotorga", 2, 0, "#0;-0"));
    at(edtGXVXotorga_, 5415, 4950, 360, 315);
    at(NamedLabel(this, "Tit_impcalculado", QStringLiteral("Imp Calculado")), 6630, 5010, 1335, 195);
    edtGXVPdetimpcalc_ = Locked(NamedNumber(this, "edtGXVPdetimpcalc", 10, 2, "######0.00;-#####0.00"));
    // A stored tax is at most its base (no rate is above 100 %).
    edtGXVPdetimpcalc_->showsUpTo(edtGXVPdetbimp_->largestValue());
    at(edtGXVPdetimpcalc_, 8280, 4950, 1200, 315);
    auto* rect48 = NamedPanel(this, "Rect48", grey, Qt::black);
    at(rect48, 90, 5310, 10170, 495);
    at(StyledLabel(NamedLabel(this, "lbl49", QStringLiteral("Importe Sellado")), "Tahoma", 12, QColor(0, 0, 255)), 3690,
       5415, 1965, 285);
    edtGXVPdetimpsel_ = Locked(NamedNumber(this, "edtGXVPdetimpsel", 10, 2, "######0.00;-#####0.00"));
    edtGXVPdetimpsel_->showsUpTo(edtGXVPdetbimp_->largestValue());
    at(edtGXVPdetimpsel_, 5820, 5400, 1350, 330);
    auto* rect51 = NamedPanel(this, "Rect51", QColor(195, 195, 195), QColor(64, 64, 64));
    at(rect51, 3840, 5910, 2565, 795);
    // Kept so that loadPictures can fit the button row inside this panel.
    buttonPanel_ = rect51;
    gxBtn60_ = shell::MakeButton(this, "gxBtn60", QString::fromLatin1(kParcelsItem));
    at(gxBtn60_, 4035, 5985, 1335, 615);
    Btn_cancel_ = shell::MakeButton(this, "Btn_cancel", {}, QStringLiteral("Cancelar"));
    at(Btn_cancel_, 5580, 5985, 615, 615);
    // Escape presses the cancel button, which asks to close.
    setEscapeButton(Btn_cancel_);
    // Panels behind the controls, each above those made before it: the exemption group lies
    // on the body's panel, not under it.
    for (QFrame* r : {rect51, rect48, cuadro1, rect3, rect5})
        r->lower();
    // Lowered last, so the background ends below every panel.
    background_->lower();

    onClick(gxBtn60_, [this] { parcels(); });
    onClick(Btn_cancel_, [this] { askClose(); });
    KeepLabelsClear(this);
}

// The parameters are references, but the view writes none of them.
void WVISUALIZAOPERA::GXObjDsp(std::string& frAV35Maeage, int& frAV7Pcabesa, int& frAV8Pcabesb, long& frAV6Pcabesn,
                               std::string& frAV5Pcabesp, int& frAV53Pcabes, long& frAV50Pdetnr,
                               Date& frAV36Pcabfe) {
    // When the entry yields no form, the call returns and nothing is shown.
    shell::WaitingEntry<WVISUALIZAOPERA> f;
    if (!f)
        return;
    // DeedKey takes agent, protocol, number, year, bis and sequence, an order different from the
    // parameters'.
    f->deed_ = DeedKey{frAV35Maeage, frAV5Pcabesp, frAV6Pcabesn, frAV7Pcabesa, frAV8Pcabesb, frAV53Pcabes};
    f->lineNumber_ = frAV50Pdetnr;
    f->deedDate_ = frAV36Pcabfe;
    // The fields are set before run because startEvent reads deed_, lineNumber_ and deedDate_.
    f.run();
    // The view changes none of its parameters: they go back as they came.
}

std::vector<std::pair<QString, QString>> WVISUALIZAOPERA::ownMenuItems() const {
    return {{QString::fromLatin1(kParcelsItem), QString::fromLatin1(kParcelsItem)}};
}

// Any other id returns false so the caller can handle it; the parcels list runs through runEvent.
bool WVISUALIZAOPERA::ownCommand(const QString& id) {
    if (id != QString::fromLatin1(kParcelsItem))
        return false;
    runEvent([this] { parcels(); });
    return true;
}

// Clears the line, the nomenclator row and every derived value. The deed key, line number and deed
// date stay, since GXObjDsp set them for this run.
void WVISUALIZAOPERA::gx_Init_all() {
    line_ = {};
    opera_ = {};
    descrip_.clear();
    calculo_.clear();
    rate_ = Money{};
    type2_ = 0;
    fixed2_ = Money{};
}

// Each item's data is the stored code (subject 1 to 4, exemption 1 to 2, calculation type 1 to 3),
// which setList matches.
void WVISUALIZAOPERA::loadCombos() {
    cmbGXVPcabespro_->clear();
    // The protocol items carry their own letter as data, matched against deed_.protocol in
    // display.
    for (const char* p : {"A", "B"})
        cmbGXVPcabespro_->addItem(QString::fromLatin1(p), QString::fromLatin1(p));
    cmbGXVPdetsujeto_->clear();
    cmbGXVPdetsujeto_->addItem(QStringLiteral("Alcanzado"), 1);
    cmbGXVPdetsujeto_->addItem(QStringLiteral("Exento Comprador"), 2);
    cmbGXVPdetsujeto_->addItem(QStringLiteral("Exento Vendedor"), 3);
    cmbGXVPdetsujeto_->addItem(QStringLiteral("Exento Ambos"), 4);
    cmbGXVPdettipexe_->clear();
    cmbGXVPdettipexe_->addItem(QStringLiteral("Por Resol Nro"), 1);
    cmbGXVPdettipexe_->addItem(QStringLiteral("Por Art 112 Dec.Reg."), 2);
    cmbGXVOperatipo2_->clear();
    cmbGXVOperatipo2_->addItem(QStringLiteral("Gravada"), 1);
    cmbGXVOperatipo2_->addItem(QStringLiteral("No Gravada"), 2);
    cmbGXVOperatipo2_->addItem(QStringLiteral("Exenta"), 3);
    FitListsToItems(this);
    KeepLabelsClear(this);
}

void WVISUALIZAOPERA::loadPictures() {
    background_->load();
    ButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Salir"));
    FitButtonRow(buttonPanel_, {gxBtn60_, Btn_cancel_});
}

// A name with no widget of that name is skipped without notice, so lists may name controls shared
// by several groups.
void WVISUALIZAOPERA::show(std::initializer_list<const char*> names, bool shown) {
    for (const char* n : names)
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(n)))
            w->setVisible(shown);
}

// The text is read as UTF-8, so accented captions such as "Cálculo" keep their letters.
void WVISUALIZAOPERA::caption(const char* label, const char* text) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(label)))
        l->setText(QString::fromUtf8(text));
}

namespace {
// The subject and exemption group, and the pairs of label and box the layout moves together.
#define SUBJECT_GROUP                                                                                            \
    "cmbGXVPdetsujeto", "Tit_sujeto", "cmbGXVPdettipexe", "Cuadro1", "Tit_exento", "Tit_resol", "Tit_barra",     \
        "Tit_porc", "edtGXVPdetresano", "edtGXVPdetresnro", "edtGXVPdetporexe"
// The exemption group is the subject group without the subject list and its label, so an exempt
// subject can show it alone.
#define EXEMPTION_GROUP                                                                                          \
    "cmbGXVPdettipexe", "Cuadro1", "Tit_exento", "Tit_resol", "Tit_barra", "Tit_porc", "edtGXVPdetresano",       \
        "edtGXVPdetresnro", "edtGXVPdetporexe"
#define VALUATION "Tit_valfiscal", "edtGXVPdetvalfis"
#define BASE "Tit_baseimp", "edtGXVPdetbimp"
#define RATE "Tit_alic", "edtGXVPdetalic"
#define GRANTORS "Tit_cantotor", "edtGXVXotorga"
#define YEARS "Tit_cantanos", "edtGXVPdetcantano"
#define MASDE "Tit_masde", "chkGXVPdetmasde"
}  // namespace

// Starts with every optional group hidden; only the branch for a found code shows any of them
// again.
void WVISUALIZAOPERA::startEvent() {
    show({YEARS, MASDE, GRANTORS}, false);
    line_.sujeto = 0;
    show({SUBJECT_GROUP, "Tit_fecha", "edtGXVPdetfecinst", VALUATION, BASE, RATE, "Tit_impcalculado",
          "edtGXVPdetimpcalc"},
         false);
    // The free operation's type and fixed amount are shown for code 9999 only.
    show({"Tit_tipocalc", "cmbGXVOperatipo2", "Tit_impfijo", "edtGXVOperaimpfijo2"}, false);

    (void)PTRAEPERCEDETA(ctx(), OperationLineKey{static_cast<int>(lineNumber_), deed_}, line_);
    // A code of 0 or below skips the lookup and is treated as not found.
    const int code = line_.operaNro;
    int found = 0;
    const db::RecordOutcome lookup =
        code > 0 ? nomenclator::PTRAENOMENCLA(ctx(), code, opera_, found) : db::RecordOutcome::NotFound;
    // An unreadable nomenclator is no missing code: the program says the file is busy, and the
    // view shows the line's code and tax without the layout or rate of a code it lacks.
    const bool unread = lookup == db::RecordOutcome::Locked || lookup == db::RecordOutcome::Failed;
    // Only a locked or failed read skips the layout; a missing or zero code shows the boxes with
    // no layout and rate.
    if (code > 0 && !unread) {
        descrip_ = opera_.descrip;
        calculo_ = opera_.calculo;
        const bool free = code == kFreeOperation;
        if (free) {
            show({BASE, "Tit_fecha", "edtGXVPdetfecinst", RATE, "Tit_impcalculado", "edtGXVPdetimpcalc",
                  "Tit_tipocalc", "cmbGXVOperatipo2", "Tit_impfijo", "edtGXVOperaimpfijo2"},
                 true);
            // The free operation shows its own text from the line, trimmed and uppercased, instead
            // of the nomenclator's.
            descrip_ = ToUpper(TrimRight(line_.operaDesc));
            calculo_ = ToUpper(TrimRight(line_.operaCalc));
        }
        // The rate for the deed date; the free operation keeps the rate typed at entry.
        if (free) {
            rate_ = line_.alic;
        } else if (deedDate_ >= Date(nomenclator::NomenclatorRow::kFirstYear, 1, 1)) {
            // A deed date past the last year uses the last year's rate. For example, if a year's
            // alic is 0.025, rate_ becomes 2.5 per cent.
            const int year = std::min(deedDate_.year(), nomenclator::NomenclatorRow::kLastYear);
            rate_ = opera_.year(year).alic * 100;
        } else {
            // A deed dated before the first year falls back to the row's own alic, scaled to per
            // cent in the same way.
            rate_ = opera_.alic * 100;
        }
        show({"Tit_fecha", "edtGXVPdetfecinst"}, true);
        // The layout runs after the rate so that display, called next, fills boxes whose
        // visibility is already settled.
        applyLayout(code, opera_.tipo);
    }
    KeepLabelsClear(this);  // the captions and the boxes shown depend on the code
    display();
}

// The steps override one another in order: a later show or hide of the same control wins, so
// moving a step changes what a code shows.
void WVISUALIZAOPERA::applyLayout(int code, int type) {
    if (type < 2)
        show({"cmbGXVPdetsujeto", "Tit_sujeto", BASE, RATE, "Tit_impcalculado", "edtGXVPdetimpcalc"}, true);
    else
        show({SUBJECT_GROUP, BASE, RATE}, false);
    if (In(code, {82, 84, 86}))
        show({GRANTORS}, false);
    const bool detail = code >= 82 && code <= 88;
    // Codes 82 to 88 hide base, rate and the tax label, and call the calculation text "Detalle".
    show({BASE, RATE, "Tit_impcalculado"}, !detail);
    caption("Tit_calculo", detail ? "Detalle" : "Cálculo");
    const bool valued = (code >= 1 && code <= 13) || code == 15 || code == 16;
    show({VALUATION}, valued);
    // Shown again after BASE was hidden above: for codes 82 to 88 the base box shows without its
    // label.
    show({"edtGXVPdetbimp"}, true);
    show({YEARS}, code == 7 || code == 9);
    show({MASDE}, code == 9);
    // After this, valuation shows only for codes 1 to 7 and 9, while `valued` keeps its value for
    // the base box's read-only state at the end.
    if (In(code, {8, 10, 11, 12, 13, 15, 16}))
        show({VALUATION}, false);
    caption("Tit_baseimp", code == 10 ? "Valor Menor"
                           : In(code, {12, 17, 18, 19, 25, 26, 27, 28, 40, 43, 46, 47, 48, 55}) ? "Valor Mayor"
                                                                                               : "Base Imponible");
    // Codes with a fixed amount hide valuation, base and rate, and the tax box is captioned as
    // that fixed amount.
    if (In(code, {14, 20, 21, 22, 23, 24, 41, 42, 74, 75, 76, 140})) {
        show({VALUATION, BASE, RATE}, false);
        caption("Tit_impcalculado", "Importe Fijo");
    } else {
        caption("Tit_impcalculado", "Imp Calculado");
    }
    // Codes 20 to 22 are also fixed-amount codes; they show the grantors pair where base and rate
    // would be.
    if (In(code, {20, 21, 22})) {
        show({GRANTORS}, true);
        show({VALUATION, YEARS, MASDE, BASE, RATE}, false);
    } else {
        show({GRANTORS}, false);
    }
    // Hides again for types 2 and up, because the code checks above may have shown base and rate
    // again; only the tax box stays.
    if (type >= 2) {
        show({SUBJECT_GROUP, BASE, RATE}, false);
        show({"edtGXVPdetimpcalc"}, true);
    }
    // An exempt subject shows its exemption, locked, as the entry panels do.
    if (type < 2 && line_.sujeto >= 2 && line_.sujeto <= 4)
        show({EXEMPTION_GROUP}, true);
    // Only the subject list is enabled; the exemption type list stays disabled from buildScreen.
    cmbGXVPdetsujeto_->setEnabled(true);
    // The base box is read-only for the codes counted as valued.
    edtGXVPdetbimp_->setReadOnly(valued);
}

#undef SUBJECT_GROUP
#undef EXEMPTION_GROUP
#undef VALUATION
#undef BASE
#undef RATE
#undef GRANTORS
#undef YEARS
#undef MASDE

// Code 4 refreshes and code 7 redraws; every other code is ignored.
void WVISUALIZAOPERA::GXMoveMnu(int code) {
    if (code == 4)
        refresh();
    else if (code == 7)
        Gx_Enter_exec();
}

void WVISUALIZAOPERA::Gx_Enter_exec() { display(); }

// Copies are passed, so whatever the called form leaves in its arguments does not reach the view's
// fields; the view redraws after the form returns.
void WVISUALIZAOPERA::parcels() {
    std::string description = descrip_;
    int code = line_.operaNro;
    DeedKey deed = deed_;
    long line = lineNumber_;  // the list shows this line's parcels, not every line's of the code
    callForm([&] { shell::entries::WPARTIDAINMOBI2(dialogs(), deed, description, code, line); });
    display();
}

// findData gives -1 for a value with no item, and index -1 leaves the list with nothing selected.
void WVISUALIZAOPERA::setList(QComboBox* list, const QVariant& value) {
    list->setCurrentIndex(list->findData(value));
}

// Only copies held values into the boxes; it reads no record, so it can run after every event.
void WVISUALIZAOPERA::display() {
    edtGXVPcabesnro_->setIntValue(deed_.number);
    edtGXVPcabesano_->setIntValue(deed_.year);
    edtGXVPcabesbis_->setIntValue(deed_.bis);
    setList(cmbGXVPcabespro_, Q(deed_.protocol));
    edtGXVPdetprovin_->setValue(ToUpper(line_.provin));
    edtGXVOperaimpfijo2_->setValue(fixed2_);
    setList(cmbGXVOperatipo2_, type2_);
    edtGXVOperanro_->setIntValue(line_.operaNro);
    edtGXVOperadescrip_->setValue(ToUpper(descrip_));
    edtGXVOperacalculo_->setValue(ToUpper(calculo_));
    edtGXVPdetfecinst_->setValue(line_.fecInst);
    setList(cmbGXVPdetsujeto_, line_.sujeto);
    setList(cmbGXVPdettipexe_, line_.tipExe);
    edtGXVPdetresnro_->setIntValue(line_.resNro);
    edtGXVPdetresano_->setIntValue(line_.resAno);
    edtGXVPdetporexe_->setValue(line_.porExe);
    edtGXVPdetvalfis_->setValue(line_.valFis);
    edtGXVPdetcantano_->setIntValue(line_.cantAno);
    // 0 is unchecked, 1 is checked, and any other value, such as 2, is partially checked.
    chkGXVPdetmasde_->setCheckState(line_.masDe == 0   ? Qt::Unchecked
                                    : line_.masDe == 1 ? Qt::Checked
                                                       : Qt::PartiallyChecked);
    edtGXVPdetbimp_->setValue(line_.bImp);
    edtGXVPdetalic_->setValue(rate_);
    // Set to 0 on every display; no field of the line feeds this box.
    edtGXVXotorga_->setIntValue(0);
    edtGXVPdetimpcalc_->setValue(line_.impCalc);
    edtGXVPdetimpsel_->setValue(line_.impSel);
}

}  // namespace tarvi::operations
