/*
 * Shows one statement's deed headers in a grid and sums them in a footer, with buttons that open
 * the deed editors, the certificate print, the slip panel and the re-activation of an annulled
 * deed. GXObjDsp hands the statement key to a waiting form instance and, after it closes, returns
 * what onUnload left in totalsUpToDate_. startEvent fills the agent and period and reads the due
 * date. On each reload, beforeLoad zeroes the counters, then reloadGrids reads the deeds, colours
 * each row through rowStyle and counts it through addToFooter. Each action first copies the active
 * row into deed_ through readRow.
 */
#include "deeds/ui/WOPERACIONES.h"

#include "common/Format.h"
#include "db/NeverSavedDeed.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "db/SlipAmount.h"
#include "db/StatementDeeds.h"
#include "deeds/DeedAnnulment.h"
#include "shell/Boxes.h"
#include "shell/Entries.h"
#include "shell/FormParts.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"
#include "statements/StatementTotals.h"
#include "statements/ui/OutcomeMessages.h"
#include "statements/ui/PanelPieces.h"
#include "statements/ui/StoredStatement.h"
#include "statements/ui/TellFailure.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tarvi::deeds {

namespace {

using Kind = shell::GridColumn::Kind;
// Each enumerator is a column's position, so the order must match DeedColumns entry for entry;
// kColumns comes out as 27, the length of each row vector FillRow writes.
enum Column { kAgente, kPro, kNro, kAno, kBis, kSec, kFecha, kPadNro, kCantOper, kTotalSel, kPadNom, kPadCuit,
              kNroCons, kAnoCons, kBoleta, kBolFPago, kFecGraba, kMes, kAnoFecha, kImpreso, kAnula, kDecAno,
              kDecMes, kDecSec, kConstaanu, kBolNLiq, kBolALiq, kColumns };
// Hidden columns are still filled and read back: readRow takes DecAno, DecMes and DecSec from them
// to build the statement key that modifyDeed passes on.
constexpr int kHidden[] = {kAgente, kPadNro, kDecAno, kDecMes, kDecSec, kConstaanu};

const QColor kWhite(255, 255, 255);
const QColor kDarkRed(128, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);

// Widths are given in twips and divided by 15, so 900 becomes 60 and 600 becomes 40; the default 0
// is passed on as 0.
shell::GridColumn Col(const char* field, const char* heading, Kind kind, const char* picture = "", int twips = 0) {
    return shell::GridColumn(field, QString::fromUtf8(heading), kind, picture, twips / 15);
}

// The position of each entry is used by FillRow and setColumnHidden through the Column enum, while
// readRow looks columns up by field name, so both the order and the names must stay in step.
std::vector<shell::GridColumn> DeedColumns() {
    return {
        Col("MaeAgente", "Agente", Kind::Text),
        Col("PCabEsPro", "Protoc", Kind::Text, "", 600),
        Col("PCabEsNro", "Escritura", Kind::Integer, "#####0;-####0", 900),
        Col("PCabEsAno", "Año", Kind::Integer, "###0;-##0", 600),
        Col("PCabEsBis", "Bis", Kind::Integer, "##0;-#0", 450),
        Col("PCabEsSec", "Sec", Kind::Integer, "0", 400),
        Col("PCabFecha", "Fecha", Kind::Date, "", 1400),
        Col("PCabPadNro", "Padron Nro", Kind::Integer, "###0;-##0"),
        Col("PCabCantOper", "Cant Oper", Kind::Integer, "###0;-##0", 700),
        Col("PCabTotalSel", "Total Sellado", Kind::Money, "###########0.00;-##########0.00", 1300),
        Col("PCabPadNom", "Nombre", Kind::Text, "", 3000),
        Col("PCabPadCuit", "Cuit", Kind::Integer, "##########0;-#########0", 1300),
        Col("PCabNroCons", "Nro Cons", Kind::Integer, "#####0;-####0", 900),
        Col("PCabAnoCons", "Año Cons", Kind::Integer, "###0;-##0", 700),
        Col("PCabBoleta", "Boleta", Kind::Integer, "#####0;-####0", 900),
        Col("PCabBolFPago", "Fecha Pago", Kind::Date, "", 1400),
        Col("PCabFecGraba", "Fecha Graba", Kind::Date, "", 1400),
        Col("PCabMes", "Mes", Kind::Integer, "#0;-0", 450),
        Col("PCabAno", "Año", Kind::Integer, "###0;-##0", 600),
        Col("PCabImpreso", "Impreso", Kind::Integer, "0", 700),
        Col("PCabAnula", "Anula", Kind::Text, "", 600),
        Col("DecAno", "Año DDJJ", Kind::Integer, "###0;-##0"),
        Col("DecMes", "Mes DDJJ", Kind::Integer, "#0;-0"),
        Col("DecSec", "Secuencia DDJJ", Kind::Integer, "0"),
        Col("Constaanu", "Const Anulada", Kind::Integer).checkBox(),
        Col("PCabBolNLiq", "Nro Liq", Kind::Integer, "#####0;-####0", 900),
        Col("PCabBolALiq", "Año Liq", Kind::Integer, "###0;-##0", 700),
    };
}

// A deed into its grid row (kColumns values, in the columns' order); its texts are moved in.
void FillRow(db::PercabeRecord d, std::vector<shell::GridValue>& v) {
    using I = std::int64_t;
    v[kAgente] = std::move(d.maeAgente);
    v[kPro] = std::move(d.pCabEsPro);
    v[kNro] = I{d.pCabEsNro};
    v[kAno] = I{d.pCabEsAno};
    v[kBis] = I{d.pCabEsBis};
    v[kSec] = I{d.pCabEsSec};
    v[kFecha] = d.pCabFecha;
    v[kPadNro] = I{d.pCabPadNro};
    v[kCantOper] = I{d.pCabCantOper};
    v[kTotalSel] = d.pCabTotalSel;
    v[kPadNom] = std::move(d.pCabPadNom);
    v[kPadCuit] = I{d.pCabPadCuit};
    v[kNroCons] = I{d.pCabNroCons};
    v[kAnoCons] = I{d.pCabAnoCons};
    v[kBoleta] = I{d.pCabBoleta};
    v[kBolFPago] = d.pCabBolFPago;
    v[kFecGraba] = d.pCabFecGraba;
    v[kMes] = I{d.pCabMes};
    v[kAnoFecha] = I{d.pCabAno};
    v[kImpreso] = I{d.pCabImpreso};
    v[kAnula] = std::move(d.pCabAnula);
    v[kDecAno] = I{d.decAno};
    v[kDecMes] = I{d.decMes};
    v[kDecSec] = I{d.decSec};
    // Every row gets 0 in the hidden Constaanu checkbox column, whatever the deed holds.
    v[kConstaanu] = I{0};
    v[kBolNLiq] = I{d.pCabBolNLiq};
    v[kBolALiq] = I{d.pCabBolALiq};
}

// Only the mark "S", after right trimming, counts here; rowStyle and activateDeed go by this,
// while addToFooter leaves out of the sums any deed whose mark is not blank.
bool Annulled(const db::PercabeRecord& d) { return TrimRight(d.pCabAnula) == "S"; }

// A read-only, right-aligned amount box for the footer; digits and decimals size it, and the
// picture formats it.
shell::NumberBox* TotalBox(const char* name, int digits, int decimals, const char* picture, QWidget* parent) {
    auto* box = new shell::NumberBox(QString::fromLatin1(name), digits, decimals, picture, parent);
    shell::ShowOnly(box);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

// A 14-by-14 square filled with the colour's #rrggbb name, used as a legend key beside its
// caption.
QLabel* Swatch(const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFixedSize(14, 14);
    l->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(colour.name()));
    return l;
}

}  // namespace

WOPERACIONES::WOPERACIONES() : FormBase(QString::fromLatin1(kName), QStringLiteral("Percep")) {
    setWindowTitle(QStringLiteral("Percepciones"));
    setDesignedSize(14400, 7200);
    background_ = new shell::BackgroundPicture(this);

    dynGXVMaeagente_ = new QComboBox(this);
    dynGXVMaeagente_->setObjectName(QStringLiteral("dynGXVMaeagente"));
    dynGXVMaeagente_->setMinimumWidth(320);
    auto* periodFrame = statements::FramedBand(this);
    edtGXVPeriodo_ = new shell::TextBox(QStringLiteral("edtGXVPeriodo"), periodFrame);
    edtGXVPeriodo_->setMaxLength(9);
    shell::ShowOnly(edtGXVPeriodo_);
    auto* periodRow = new QHBoxLayout(periodFrame);
    periodRow->addWidget(shell::MakeLabel(QStringLiteral("Periodo"), periodFrame));
    periodRow->addWidget(edtGXVPeriodo_);
    auto* top = new QHBoxLayout;
    top->addWidget(shell::MakeLabel(QStringLiteral("Agente"), this));
    top->addWidget(dynGXVMaeagente_);
    top->addWidget(periodFrame);
    top->addStretch();

    ctrS10gs_ = new shell::Grid(QStringLiteral("ctrS10gs"), this);
    ctrS10gs_->setColumns(DeedColumns());
    statements::FitHeadings(ctrS10gs_);
    for (int c : kHidden)
        ctrS10gs_->setColumnHidden(c, true);
    // This runs after the hide loop, so the list holds only shown columns other than the sequence:
    // 27 columns minus 6 hidden minus kSec leaves 20 columns to tint.
    for (int c = 0; c < kColumns; ++c)
        if (c != kSec && !ctrS10gs_->isColumnHidden(c))
            colouredColumns_.push_back(c);

    auto* buttonPanel = shell::MakePanel(this, QColor(195, 195, 195), QColor(64, 64, 64));
    Btn_nuevaop_ = shell::MakeButton(buttonPanel, "Btn_nuevaop", {});
    Btn_modifica_ = shell::MakeButton(buttonPanel, "Btn_modifica", {});
    Btn_emision_ = shell::MakeButton(buttonPanel, "Btn_emision", {});
    Btn_pago_ = shell::MakeButton(buttonPanel, "Btn_pago", {});
    Btn_cancel_ = shell::MakeButton(buttonPanel, "Btn_cancel", {});
    Btn_activa_ = shell::MakeButton(buttonPanel, "Btn_activa", QStringLiteral("Activa"));
    Btn_extra_ = shell::MakeButton(buttonPanel, "Btn_extra", QStringLiteral("Extraña Jurisdicción"));
    // Escape acts as the cancel button, which asks before closing.
    setEscapeButton(Btn_cancel_);
    auto* buttons = new QVBoxLayout(buttonPanel);
    // Only the five buttons that can carry a picture get the minimum size; Activa and the
    // other-jurisdiction button keep their text size.
    for (QPushButton* b : {Btn_nuevaop_, Btn_modifica_, Btn_emision_, Btn_pago_, Btn_cancel_}) {
        b->setMinimumSize(48, 44);
        buttons->addWidget(b);
    }
    buttons->addWidget(Btn_activa_);
    buttons->addWidget(Btn_extra_);
    buttons->addStretch();

    // Totals block: a heading band, then the deeds row and the advance-payment row.
    auto* totals = shell::MakePanel(this, QColor(224, 224, 224), Qt::black);
    auto* heading = shell::MakePanel(totals, QColor(78, 143, 243), QColor(78, 143, 243));
    auto* headingRow = new QHBoxLayout(heading);
    // Each heading label gets stretch factor 1, so the three captions share the band evenly above
    // the three columns of the grid below.
    for (const char* text : {"Totales", "Cantidad", "Importe Total"}) {
        QLabel* l = shell::MakeLabel(QString::fromUtf8(text), heading);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        headingRow->addWidget(l, 1);
    }
    edtGXVXperce_ = TotalBox("edtGXVXperce", 6, 0, "#####0;-####0", totals);
    edtGXVPcabtotalsel_ = TotalBox("edtGXVPcabtotalsel", 15, 2, "###########0.00;-##########0.00", totals);
    edtGXVXpagos_ = TotalBox("edtGXVXpagos", 6, 0, "#####0;-####0", totals);
    edtGXVXtotalpago_ = TotalBox("edtGXVXtotalpago", 10, 2, "######0.00;-#####0.00", totals);
    // Sums of any number of deeds and payments.
    for (shell::NumberBox* total : {edtGXVPcabtotalsel_, edtGXVXtotalpago_})
        total->showsUpTo(shell::NumberBox::kLargestAmount);
    auto* tg = new QGridLayout(totals);
    tg->addWidget(heading, 0, 0, 1, 3);
    tg->addWidget(shell::MakeLabel(QStringLiteral("Percepciones"), totals), 1, 0);
    tg->addWidget(edtGXVXperce_, 1, 1);
    tg->addWidget(edtGXVPcabtotalsel_, 1, 2);
    tg->addWidget(shell::MakeLabel(QStringLiteral("Pago Anticipado"), totals), 2, 0);
    tg->addWidget(edtGXVXpagos_, 2, 1);
    tg->addWidget(edtGXVXtotalpago_, 2, 2);

    auto* legend = new QGridLayout;
    int at = 0;
    // The legend colours are the three that rowStyle uses, listed in the same order as its rules,
    // from last to first.
    for (const auto& [colour, text] : {std::pair{kNavy, "Pago Anticipado con Fecha Pago"},
                                       std::pair{kBlue, "Pago Anticipado sin Fecha Pago"},
                                       std::pair{kDarkRed, "Escritura sin Efecto"}}) {
        legend->addWidget(Swatch(colour, this), at, 0);
        legend->addWidget(shell::MakeLabel(QString::fromUtf8(text), this), at, 1);
        ++at;
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(totals);
    bottom->addStretch();
    bottom->addLayout(legend);

    // The button panel spans rows 0 and 1 of column 1, and the footer spans both columns; stretch
    // on row 1 and column 0 gives all spare space to the grid.
    auto* layout = new QGridLayout(this);
    layout->addLayout(top, 0, 0);
    layout->addWidget(ctrS10gs_, 1, 0);
    layout->addWidget(buttonPanel, 0, 1, 2, 1);
    layout->addLayout(bottom, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);

    // The grid is registered with the form base; the buttons are then wired to their actions.
    addGrid(ctrS10gs_);
    onClick(Btn_nuevaop_, [this] { newDeed(); });
    onClick(Btn_extra_, [this] { otherJurisdictionDeed(); });
    onClick(Btn_modifica_, [this] { modifyDeed(); });
    onClick(Btn_emision_, [this] { printCertificate(); });
    onClick(Btn_pago_, [this] { paymentSlip(); });
    onClick(Btn_activa_, [this] { activateDeed(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

// When no instance can be had, the call returns true at once, and so it does when run() fails; the
// key and frAV10Forma are copied back only after a completed run.
bool WOPERACIONES::GXObjDsp(int& frAV10Forma, StatementKey& statement) {
    shell::WaitingEntry<WOPERACIONES> f;
    if (!f)
        return true;
    f->frAV10Forma_ = frAV10Forma;
    f->statement_ = statement;
    if (!f.run())
        return true;
    frAV10Forma = f->frAV10Forma_;
    statement = f->statement_;
    return f->totalsUpToDate_;
}

// Clears the due date, the four footer sums and the current deed.
void WOPERACIONES::gx_Init_all() {
    dueDate_ = EmptyDate;
    xperce_ = xpagos_ = 0;
    pcabtotalsel_ = xtotalpago_ = Money{};
    resetRowVariables();
}

// Pairs of name and number; the stable sort orders them by name and keeps the index order among
// equal names. The number becomes each item's data, which startEvent looks up with findData. When
// the table does not open, the combo stays empty.
void WOPERACIONES::loadCombos() {
    std::vector<std::pair<std::string, std::string>> agents;  // name, number
    db::Recordset rs(db(), "MAESTRO", "IMAESTRO");
    if (rs.isOpen())
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            agents.emplace_back(TrimRight(rs.text("MaeNombre")), TrimRight(rs.text("MaeAgente")));
    std::stable_sort(agents.begin(), agents.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, number] : agents)
        dynGXVMaeagente_->addItem(QString::fromStdString(name), QString::fromStdString(number));
    // No agent is selected until startEvent picks the statement's own.
    dynGXVMaeagente_->setCurrentIndex(-1);
}

void WOPERACIONES::loadPictures() {
    background_->load();
    statements::SetPictureOrCaption(Btn_nuevaop_, QStringLiteral(".\\Nuevo1.bmp"), QStringLiteral("Nueva Escritura"));
    statements::SetPictureOrCaption(Btn_modifica_, QStringLiteral(".\\Modificar2.jpg"),
                                    QStringLiteral("Modifica Escritura"));
    statements::SetPictureOrCaption(Btn_emision_, QStringLiteral(".\\Imprimir1.bmp"),
                                    QStringLiteral("Imprime Constancia"));
    statements::SetPictureOrCaption(Btn_pago_, QStringLiteral(".\\Pago.jpg"), QStringLiteral("Boleta de Pago"));
    statements::SetPictureOrCaption(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Cancelar"));
}

// The agent combo only shows the statement's agent and cannot be changed; when findData finds no
// match it returns -1, which leaves the combo blank. The other-jurisdiction button is always
// hidden.
void WOPERACIONES::startEvent() {
    Btn_nuevaop_->setToolTip(QStringLiteral("Nueva Escritura"));
    Btn_modifica_->setToolTip(QStringLiteral("Modifica Escritura"));
    Btn_emision_->setToolTip(QStringLiteral("Imprime Constancia"));
    Btn_pago_->setToolTip(QStringLiteral("Genera Boleta de Pago"));
    Btn_cancel_->setToolTip(QStringLiteral("Cancelar"));
    Btn_activa_->setToolTip(QStringLiteral("Activa Escritura Sin Efecto"));
    Btn_extra_->setToolTip(QStringLiteral("Escritura Extraña Jurisdicción"));
    Btn_extra_->hide();
    dynGXVMaeagente_->setEnabled(false);
    dynGXVMaeagente_->setCurrentIndex(dynGXVMaeagente_->findData(QString::fromStdString(TrimRight(statement_.agent))));
    edtGXVPeriodo_->setValue(TrimRight(PeriodText(statement_.year, statement_.month, statement_.sequence)));
    // The due date, read once (again before a slip while it could not be read).
    (void)readDueDate();
}

// A statement row that is simply not found leaves readError empty, so dueDate_ becomes EmptyDate
// and dueDateRead_ stays true; only an actual read error sets it false, shows the fault and makes
// paymentSlip try again.
bool WOPERACIONES::readDueDate() {
    db::DeclaraRecord stored;
    std::string readError;
    dueDate_ = statements::ReadStoredStatement(db(), statement_, stored, &readError) ? stored.decFecVenc : EmptyDate;
    dueDateRead_ = readError.empty();
    if (!dueDateRead_)
        db::ShowReadFault(db(), dialogs(), readError);
    return dueDateRead_;
}

// addToFooter only ever adds, so the counters must be at zero before each reload sums its rows;
// display shows those zeros while the load runs.
void WOPERACIONES::beforeLoad() {
    xperce_ = xpagos_ = 0;
    pcabtotalsel_ = xtotalpago_ = Money{};
    display();
}

// The model is filled between beginReload and endReload, including on the failure path, which
// closes the reload with no rows.
void WOPERACIONES::reloadGrids() {
    auto& model = ctrS10gs_->model();
    model.beginReload();
    db::Recordset percabe(db(), "PERCABE", "IPERCABE1");
    std::vector<db::PercabeRecord> deeds = db::ReadStatementDeeds(percabe, statement_);
    // A register cut short by an error would pass for the month's deeds and totals: it stays
    // empty, shows no totals, and says why when it becomes so (a reload that meets the same
    // fault, after an editor or F5, adds no box).
    if (db::ReadFailedOn(percabe)) {
        model.endReload();
        // The read lock is released on both paths before any box is shown or rows are built.
        percabe.releaseReadLock();
        // std::exchange returns the previous flag: the first failure shows the fault, and a
        // repeated one only calls readFailureTold.
        const bool told = std::exchange(unread_, true);
        display();
        if (told)
            db().readFailureTold();
        else
            db::ShowReadFault(db(), dialogs(), db::FirstReadFault({&percabe}));
        return;
    }
    percabe.releaseReadLock();
    // A good read clears the flag, so display shows figures again and a later failure is reported
    // afresh.
    unread_ = false;
    for (db::PercabeRecord& d : deeds) {
        // Listed, to be finished or deleted; but a deed never saved is none of the statement's
        // totals, and so none of the footer's.
        if (!db::NeverSaved(d))
            addToFooter(d);
        // The style must be taken before FillRow moves the texts out of d, because Annulled reads
        // pCabAnula.
        const int style = rowStyle(d);
        FillRow(std::move(d), model.appendRowInPlace());
        // rowCount() - 1 is the row that appendRowInPlace has just added.
        if (style >= 0)
            model.setCellStyles(model.rowCount() - 1, colouredColumns_, style);
    }
    model.endReload();
}

// Example: deeds of 100 marked "S", 200 with slip 5 and a payment date, and 50 with a slip but no
// date give xperce_ 3, pcabtotalsel_ 250, xpagos_ 1, and xtotalpago_ equal to PaidAmount of the
// second deed.
void WOPERACIONES::addToFooter(const db::PercabeRecord& d) {
    ++xperce_;
    if (!TrimRight(d.pCabAnula).empty())
        return;
    pcabtotalsel_ += d.pCabTotalSel;
    if (d.pCabBoleta > 0 && d.pCabBolFPago != EmptyDate) {
        ++xpagos_;
        xtotalpago_ += db::PaidAmount(d);  // what was paid, not what the deed has grown to
    }
}

// Example: an annulled deed whose slip has a payment date meets the first rule and the third, so
// it is navy, not dark red; a deed with no slip that is not annulled gets -1 and keeps the grid's
// default look.
int WOPERACIONES::rowStyle(const db::PercabeRecord& d) {
    const bool annulled = Annulled(d);
    const bool slip = d.pCabBoleta > 0;
    const bool paid = d.pCabBolFPago != EmptyDate;
    // The three rules in order, the last that applies wins.
    const char* back = nullptr;
    QColor backColour;
    if (annulled) {
        back = "RED";
        backColour = kDarkRed;
    }
    if (slip && !paid) {
        back = "BLU0";
        backColour = kBlue;
    }
    if (slip && paid) {
        back = "BLU";
        backColour = kNavy;
    }
    // The grid builds a style from the white text and the background colour, and the row's cells
    // get its number.
    return back ? ctrS10gs_->model().styleNumber("WHT0", back, kWhite, backColour) : -1;
}

void WOPERACIONES::resetRowVariables() { deed_ = db::PercabeRecord{}; }

// With unread_ set, all four boxes are blanked, so a failed read never shows as zero deeds.
void WOPERACIONES::display() {
    // Deeds that could not be read have no count or total: a 0 would pass for a month without deeds.
    if (unread_) {
        for (shell::NumberBox* total : {edtGXVXperce_, edtGXVPcabtotalsel_, edtGXVXpagos_, edtGXVXtotalpago_})
            total->showText({});
        return;
    }
    edtGXVXperce_->setIntValue(xperce_);
    edtGXVPcabtotalsel_->setValue(pcabtotalsel_);
    edtGXVXpagos_->setIntValue(xpagos_);
    edtGXVXtotalpago_->setValue(xtotalpago_);
}

// Values are read by field name, so hidden columns are read too; each I(...) value is narrowed to
// int, while the CUIT keeps the model's full integer. Constaanu is never read back.
bool WOPERACIONES::readRow() {
    const int row = ctrS10gs_->activeRow();
    const auto& m = ctrS10gs_->model();
    if (row < 0 || m.rowCount() == 0)
        return false;
    auto I = [&](const char* f) { return static_cast<int>(m.integer(row, f)); };
    deed_.maeAgente = m.text(row, "MaeAgente");
    deed_.pCabEsPro = m.text(row, "PCabEsPro");
    deed_.pCabEsNro = I("PCabEsNro");
    deed_.pCabEsAno = I("PCabEsAno");
    deed_.pCabEsBis = I("PCabEsBis");
    deed_.pCabEsSec = I("PCabEsSec");
    deed_.pCabFecha = m.date(row, "PCabFecha");
    deed_.pCabPadNro = I("PCabPadNro");
    deed_.pCabCantOper = I("PCabCantOper");
    deed_.pCabTotalSel = m.money(row, "PCabTotalSel");
    deed_.pCabPadNom = m.text(row, "PCabPadNom");
    deed_.pCabPadCuit = m.integer(row, "PCabPadCuit");
    deed_.pCabNroCons = I("PCabNroCons");
    deed_.pCabAnoCons = I("PCabAnoCons");
    deed_.pCabBoleta = I("PCabBoleta");
    deed_.pCabBolFPago = m.date(row, "PCabBolFPago");
    deed_.pCabFecGraba = m.date(row, "PCabFecGraba");
    deed_.pCabMes = I("PCabMes");
    deed_.pCabAno = I("PCabAno");
    deed_.pCabImpreso = I("PCabImpreso");
    deed_.pCabAnula = m.text(row, "PCabAnula");
    deed_.decAno = I("DecAno");
    deed_.decMes = I("DecMes");
    deed_.decSec = I("DecSec");
    deed_.pCabBolNLiq = I("PCabBolNLiq");
    deed_.pCabBolALiq = I("PCabBolALiq");
    return true;
}

// Built from deed_, so a readRow call must come first for the key to match the active row.
DeedKey WOPERACIONES::currentKey() const {
    return DeedKey{deed_.maeAgente, deed_.pCabEsPro, deed_.pCabEsNro, deed_.pCabEsAno, deed_.pCabEsBis,
                   deed_.pCabEsSec};
}

// Only a copy is changed: the agent is shown in upper case, while deed_ keeps the text as it was
// read. A style of -1 leaves the row's existing cell styles as they are.
void WOPERACIONES::rewriteCurrentRow() {
    const int row = ctrS10gs_->activeRow();
    if (row < 0)
        return;
    db::PercabeRecord shown = deed_;
    shown.maeAgente = ToUpper(shown.maeAgente);
    std::vector<shell::GridValue> values(kColumns);
    FillRow(shown, values);
    for (int c = 0; c < kColumns; ++c)
        ctrS10gs_->model().setValue(row, c, values[c]);
    if (const int style = rowStyle(shown); style >= 0)
        ctrS10gs_->model().setCellStyles(row, colouredColumns_, style);
    ctrS10gs_->viewport()->update();
}

// ---- actions -----------------------------------------------------------------------------

void WOPERACIONES::newDeed() {
    // The entry form gets a copy of the statement key, so statement_ cannot be changed by it; no
    // row is read because a new deed needs none.
    callForm([this] {
        StatementKey statement = statement_;
        shell::entries::WNUEVAPERCEPCION(dialogs(), statement);
    }, false);
}

void WOPERACIONES::otherJurisdictionDeed() {
    callForm([this] {
        StatementKey statement = statement_;
        shell::entries::WNUEVAPERCEPCIONEXTRA(dialogs(), statement);
    }, false);
}

void WOPERACIONES::modifyDeed() {
    if (!readRow())
        return;
    callForm([this] {
        DeedKey deed = currentKey();
        // The statement comes from the deed's own hidden DecAno, DecMes and DecSec columns, not
        // from statement_.
        StatementKey statement{deed_.maeAgente, deed_.decAno, deed_.decMes, deed_.decSec};
        shell::entries::WMODFICAPERCEPCION(dialogs(), deed, statement);
    }, true);
}

void WOPERACIONES::printCertificate() {
    if (!readRow())
        return;
    // A deed with no certificate year has nothing to print: a message says so and the row is
    // written again.
    if (deed_.pCabAnoCons <= 0) {
        dialogs().message("No Imprime Constancia", BoxIcon::Information);
        rewriteCurrentRow();
        return;
    }
    callForm([this] {
        std::string agent = deed_.maeAgente;
        long number = deed_.pCabNroCons;
        int year = deed_.pCabAnoCons;
        // The certificate is identified by agent, number and year, together with the deed's
        // sequence.
        int sequence = deed_.pCabEsSec;
        // The print stores the printed mark itself, before it delivers an "Original".
        (void)shell::entries::RCONSTANCIA(dialogs(), agent, number, year, sequence);
    }, true);
}

void WOPERACIONES::paymentSlip() {
    if (!readRow())
        return;
    // A deed with a zero or negative stamp total gets no slip; the row is written again and
    // nothing is said.
    if (deed_.pCabTotalSel <= Money{}) {
        rewriteCurrentRow();
        return;
    }
    // A due date that could not be read is no empty due date: no slip is issued against it.
    if (!dueDateRead_ && !readDueDate())
        return;
    // The panel is given copies of the deed's slip number, total and payment date; anything it
    // changes in them is dropped here, so the new values show only through the form's reload.
    callForm([this] {
        DeedKey deed = currentKey();
        Date due = dueDate_;
        long slip = deed_.pCabBoleta;
        Money total = deed_.pCabTotalSel;
        Date paid = deed_.pCabBolFPago;
        shell::entries::WPAGOSADELANTADOS(dialogs(), deed, due, slip, total, paid);
    }, true);
}

void WOPERACIONES::activateDeed() {
    if (!readRow())
        return;
    // Only a deed marked "S" can be activated, and the question defaults to no; refusing, or
    // choosing a deed that is not annulled, only writes the row again.
    if (!Annulled(deed_) ||
        !dialogs().ask("Esta por dejar Activar una Escritura Sin Efecto!. Confirma?", false, BoxIcon::Question)) {
        rewriteCurrentRow();
        return;
    }
    // A deed that is missing is told through TellLack; any other outcome goes to TellWriteFailure
    // with the same caption. The list is then reloaded from the top on every path.
    const DeedRows done = PACTIVAESCRITURA(ctx(), currentKey());
    if (statements::Gone(done.lack))
        statements::TellLack(db(), dialogs(), done.lack, "No se activó la Escritura.");
    else
        statements::TellWriteFailure(dialogs(), done.outcome, "No se activó la Escritura.");
    reloadFromTop();
}

void WOPERACIONES::reloadFromTop() {
    askRefresh(false);
    refresh();
}

// The result of readRow is not used. The totals are recomputed on every close, and only Locked or
// Failed counts as not up to date; TellFailure gets whatever outcome came back, and GXObjDsp
// returns the flag.
void WOPERACIONES::onUnload() {
    readRow();
    const db::RecordOutcome totals = statements::PACTUALDECLARA(ctx(), statement_);
    totalsUpToDate_ = totals != db::RecordOutcome::Locked && totals != db::RecordOutcome::Failed;
    statements::TellFailure(db(), dialogs(), totals, "No se recalcularon los totales de la Declaración Jurada.");
}

}  // namespace tarvi::deeds
