/*
 * Shows one nomenclator code read-only: its number, concept and description, then rate, fixed
 * amount and minimum for the base row and for each year 2015 to 2023. GXObjDsp stores the code and
 * runs the form; openTables calls readCode, which loads the OPERA record into values_, and display
 * formats values_ into the text boxes. The constructor registers every box in boxes_ under its
 * control name through makeBox, and display and box() find them there. A refresh move code rereads
 * the record and redisplays it.
 */
#include "nomenclator/ui/WVERTODOS.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "nomenclator/ui/NomenclatorGrid.h"
#include "nomenclator/ui/NomenclatorLooks.h"
#include "shell/FormParts.h"
#include "shell/Boxes.h"
#include "shell/Pictures.h"
#include "shell/StdMenu.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::nomenclator {

namespace {

// These pictures serve only the base row (year 0). The yearly rows take theirs from
// NomenclatorRatePicture and NomenclatorAmountPicture.
constexpr const char* kBaseRatePicture = "0.0000;-.0000";
constexpr const char* kBaseAmountPicture = "###0.00;-##0.00";

// The boxes of one row of values: rate, fixed amount, minimum from left to right.
struct ValueRow {
    const char* label;
    // Year 0 makes display read values_.alic, impFijo and minimo instead of values_.year(year).
    int year;  // 0: the values before 2015
    const char* rateBox;
    const char* fixedBox;
    const char* minimumBox;
};
// Table order is grid row order, top to bottom. Each entry's three names fill the rate,
// fixed-amount and minimum columns, whatever their numeric suffixes.
constexpr ValueRow kRows[] = {
    {"Año Anterior", 0, "edtGXA90", "edtGXA92", "edtGXA91"},
    {"Año 2015", 2015, "edtGXA192", "edtGXA194", "edtGXA193"},
    {"Año 2016", 2016, "edtGXA195", "edtGXA197", "edtGXA196"},
    {"Año 2017", 2017, "edtGXA199", "edtGXA201", "edtGXA200"},
    {"Año 2018", 2018, "edtGXA220", "edtGXA222", "edtGXA221"},
    {"Año 2019", 2019, "edtGXA223", "edtGXA225", "edtGXA224"},
    {"Año 2020", 2020, "edtGXA226", "edtGXA228", "edtGXA227"},
    {"Año 2021", 2021, "edtGXA229", "edtGXA231", "edtGXA230"},
    {"Año 2022", 2022, "edtGXA233", "edtGXA235", "edtGXA234"},
    {"Año 2023", 2023, "edtGXA236", "edtGXA238", "edtGXA237"},
};

}  // namespace

WVERTODOS::WVERTODOS() : FormBase(QString::fromLatin1(kName), QStringLiteral("Ver todos")) {
    setWindowTitle(QStringLiteral("Ver todos los valores"));
    setDesignedSize(9600, 7290);

    background_ = new QLabel(this);
    // Lowered beneath its sibling widgets so it stays a backdrop; resizeEvent keeps it covering
    // the whole form.
    background_->lower();
    auto* layout = new QVBoxLayout(this);

    auto* title = NomenclatorHeading(QStringLiteral("N O M E N C L A D O R"), this);
    layout->addWidget(title);

    // Every box is registered in boxes_ here. display uses boxes_.at, so each name it sets must
    // have gone through this lambda. A maxChars of 0 or less leaves the box's own length limit.
    auto makeBox = [this](const char* name, int maxChars, bool right, QWidget* parent) {
        auto* b = new shell::TextBox(QString::fromLatin1(name), parent);
        shell::ShowOnly(b);
        b->setFont(NomenclatorBoxFont());
        if (maxChars > 0)
            b->setMaxLength(maxChars);
        if (right)
            b->setAlignment(Qt::AlignRight);
        boxes_[name] = b;
        return b;
    };

    auto* band = new QWidget(this);
    band->setAutoFillBackground(true);
    band->setStyleSheet(kNomenclatorBlueBand);
    auto* bl = new QGridLayout(band);
    bl->addWidget(NomenclatorCaption(QStringLiteral("Código"), band), 0, 0);
    bl->addWidget(makeBox("edtGXA82", 5, true, band), 0, 1);
    bl->addWidget(NomenclatorCaption(QStringLiteral("Concepto"), band), 1, 0);
    bl->addWidget(makeBox("edtGXA83", static_cast<int>(kConceptoWidth), false, band), 1, 1);
    bl->addWidget(NomenclatorCaption(QStringLiteral("Descripción"), band), 2, 0);
    bl->addWidget(makeBox("edtGXA84", static_cast<int>(kDescripWidth), false, band), 2, 1);
    layout->addWidget(band);

    auto* values = new QWidget(this);
    auto* vl = new QGridLayout(values);
    vl->addWidget(NomenclatorCaption(QStringLiteral("Alicuotas"), values), 0, 1);
    vl->addWidget(NomenclatorCaption(QStringLiteral("Importe Fijo"), values), 0, 2);
    vl->addWidget(NomenclatorCaption(QStringLiteral("Mínimo"), values), 0, 3);
    int row = 1;
    for (const ValueRow& r : kRows) {
        // Box widths depend on the year. For 2018 the rate box gets 5 characters and the amounts
        // 7; for 2019 the rate gets 5 and the amounts 10; for the base row the rate gets 6 and the
        // amounts 7; for 2023 the rate gets 6 and the amounts 10.
        const bool wideRate = r.year == 0 || r.year >= 2023;
        const int amountChars = r.year >= 2019 ? 10 : 7;
        vl->addWidget(NomenclatorCaption(QString::fromUtf8(r.label), values), row, 0);
        vl->addWidget(makeBox(r.rateBox, wideRate ? 6 : 5, true, values), row, 1);
        vl->addWidget(makeBox(r.fixedBox, amountChars, true, values), row, 2);
        vl->addWidget(makeBox(r.minimumBox, amountChars, true, values), row, 3);
        ++row;
    }
    // Stretch factor 1 gives the values grid the extra height when the form grows.
    layout->addWidget(values, 1);

    auto* bottom = new QWidget(this);
    bottom->setAutoFillBackground(true);
    bottom->setStyleSheet(kNomenclatorGreyBand);
    auto* bottomLayout = new QHBoxLayout(bottom);
    btnCancel_ = new QPushButton(QStringLiteral("Cancelar"), bottom);
    btnCancel_->setObjectName(QStringLiteral("Btn_cancel"));
    shell::FitButton(btnCancel_, QSize(48, 48));
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(btnCancel_);
    layout->addWidget(bottom);

    // Escape and the Cancel click both go through askClose.
    setEscapeButton(btnCancel_);
    onClick(btnCancel_, [this] { askClose(); });
}

// When the entry guard yields no form, nothing is shown. The code is stored before run so that
// openTables reads that code.
void WVERTODOS::GXObjDsp(int frAV7Operanr) {
    shell::WaitingEntry<WVERTODOS> f;
    if (!f)
        return;
    f->operanr_ = frAV7Operanr;
    f.run();
}

// Gives null for an unknown name instead of throwing, unlike the lookups in display.
shell::TextBox* WVERTODOS::box(const std::string& name) const {
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

void WVERTODOS::gx_Init_all() {
    values_ = NomenclatorRow();
}

void WVERTODOS::loadPictures() {
    shell::SetPicture(background_, QStringLiteral(".\\fondotarvi.JPG"), true);
    shell::SetButtonPicture(btnCancel_, QStringLiteral(".\\Cancelar2.jpg"));
    // The caption is cleared only when the picture loaded, so a missing image leaves the text
    // "Cancelar" on the button.
    if (!btnCancel_->icon().isNull())
        btnCancel_->setText(QString());
}

void WVERTODOS::openTables() {
    readCode();
}

void WVERTODOS::readCode() {
    // Clearing first makes a missing code display as an empty row. The ">=" seek lands on the
    // first code at or after operanr_, so the OperaNro check is needed. For example, asking for
    // 150 when only 149 and 152 are stored lands on 152, returns here, and shows blanks.
    values_ = NomenclatorRow();
    db::Recordset opera(db(), "OPERA", "IOPERA");
    if (!opera.isOpen() || !opera.seek(">=", {db::Value{std::int64_t{operanr_}}}) ||
        opera.integer("OperaNro") != operanr_)
        return;
    // Read directly: the code, its texts and the values up to 2023.
    const NomenclatorRow row = ReadNomenclatorRow(opera);
    // Only the texts, the base values and the years from kFirstYear through 2023 are copied; no
    // later year is taken over.
    values_.nro = row.nro;
    values_.concepto = row.concepto;
    values_.descrip = row.descrip;
    values_.alic = row.alic;
    values_.impFijo = row.impFijo;
    values_.minimo = row.minimo;
    for (int y = NomenclatorRow::kFirstYear; y <= 2023; ++y)
        values_.year(y) = row.year(y);
}

void WVERTODOS::display() {
    auto set = [this](const char* name, const std::string& text) { boxes_.at(name)->setText(QString::fromStdString(text)); };
    set("edtGXA82", FormatPicture(std::int64_t{values_.nro}, "###0;-##0"));
    set("edtGXA83", ToUpper(values_.concepto));
    set("edtGXA84", ToUpper(values_.descrip));
    for (const ValueRow& r : kRows) {
        // The base row uses the fixed pictures and its own fields. The continue keeps it from
        // reaching the yearly lookup.
        if (r.year == 0) {
            set(r.rateBox, FormatPicture(values_.alic, kBaseRatePicture));
            set(r.fixedBox, FormatPicture(values_.impFijo, kBaseAmountPicture));
            set(r.minimumBox, FormatPicture(values_.minimo, kBaseAmountPicture));
            continue;
        }
        const NomenclatorYear& v = values_.year(r.year);
        set(r.rateBox, FormatPicture(v.alic, NomenclatorRatePicture(r.year)));
        set(r.fixedBox, FormatPicture(v.fijo, NomenclatorAmountPicture(r.year)));
        set(r.minimumBox, FormatPicture(v.minimo, NomenclatorAmountPicture(r.year)));
    }
}

void WVERTODOS::GXMoveMnu(int code) {
    // Rereading from the table shows changes saved elsewhere since the form opened.
    if (code == shell::kMoveRefresh) {
        readCode();
        display();
    }
    // 7 confirm runs the Enter routine, which reads nothing again; the other codes do nothing.
}

void WVERTODOS::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    // Keeps the backdrop sized to the form after every resize.
    background_->setGeometry(rect());
}

}  // namespace tarvi::nomenclator
