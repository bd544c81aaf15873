/*
 * The nomenclator query form. It has a search band with code, concept and description filters, a
 * grid of matching OPERA rows in IOPER1 order, a read-only detail panel for the focused row, and
 * pick, import, print, view and cancel buttons. GXObjDsp opens it as a waiting entry with an
 * option and a code. reloadGrids refills the grid from the filters, resetRowVariables focuses the
 * first row, and the current-row signal keeps focused_ and the detail panel in step. The text
 * filters are held here with their leading blanks and taken over on Enter, on leaving a box, or
 * when the grid gets focus.
 */
#include "nomenclator/ui/WCONSULTANOMENCLADOR.h"

#include "common/Format.h"
#include "common/LikePattern.h"
#include "db/Recordset.h"
#include "nomenclator/NomenclatorImport.h"
#include "nomenclator/ui/NomenclatorGrid.h"
#include "nomenclator/ui/NomenclatorLooks.h"
#include "nomenclator/ui/NomenclatorPrint.h"
#include "nomenclator/ui/WVERTODOS.h"
#include "shell/FormParts.h"
#include "shell/Boxes.h"
#include "shell/Frame.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::nomenclator {

namespace {

// The caption is set before the picture so the button still reads "Buscar" and so on when the
// picture file is missing. It is cleared only once an icon was actually set.
QPushButton* pictureButton(const QString& name, const QString& picture, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setText(tip);  // stays when the picture is missing
    shell::SetButtonPicture(b, picture);
    if (!b->icon().isNull())
        b->setText(QString());
    shell::FitButton(b, QSize(48, 48));
    return b;
}

// A detail value shown by its picture.
std::string picture(Money value, const char* pic) {
    return FormatPicture(value, pic);
}

}  // namespace

WCONSULTANOMENCLADOR::WCONSULTANOMENCLADOR() : FormBase(QString::fromLatin1(kName), QStringLiteral("Consulta")) {
    setWindowTitle(QStringLiteral("Consulta Nomenclador"));
    setDesignedSize(10425, 8610);
    buildWidgets();
}

// Both arguments are in and out. They are copied back only when run returns true; when no entry is
// made or run returns false, the caller's values stay as passed.
void WCONSULTANOMENCLADOR::GXObjDsp(int& frAV18Opcion, int& frAV19Operan) {
    shell::WaitingEntry<WCONSULTANOMENCLADOR> f;
    if (!f)
        return;
    f->opcion_ = frAV18Opcion;
    f->operan_ = frAV19Operan;
    if (!f.run())
        return;
    frAV18Opcion = f->opcion_;
    frAV19Operan = f->operan_;
}

void WCONSULTANOMENCLADOR::buildWidgets() {
    // Lowered behind every other widget. resizeEvent keeps it covering the whole form.
    background_ = new QLabel(this);
    background_->setObjectName(QStringLiteral("imgFondo"));
    background_->lower();

    auto* outer = new QHBoxLayout(this);
    auto* main = new QVBoxLayout;
    outer->addLayout(main, 1);

    main->addWidget(NomenclatorHeading(QStringLiteral("B U S Q U E D A"), this));

    // Search block.
    auto* search = new QWidget(this);
    search->setAutoFillBackground(true);
    search->setStyleSheet(kNomenclatorBlueBand);
    auto* sl = new QGridLayout(search);
    // Four digits and no decimals hold every code from 0 to 9999.
    edtCode_ = new shell::NumberBox(QStringLiteral("edtGXVOperanro"), 4, 0, "###0;-##0", search);
    edtCode_->setAlignment(Qt::AlignRight);
    edtConcept_ = new shell::UpperBox(QStringLiteral("edtGXVOperaconcepto"), search);
    // The box lengths equal the column widths, 40 and 100, so no filter longer than a stored text
    // can be typed.
    edtConcept_->setMaxLength(static_cast<int>(kConceptoWidth));
    edtDescrip_ = new shell::UpperBox(QStringLiteral("edtGXVOperadescrip"), search);
    edtDescrip_->setMaxLength(static_cast<int>(kDescripWidth));
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{edtCode_, edtConcept_, edtDescrip_})
        box->setFont(NomenclatorBoxFont());
    sl->addWidget(NomenclatorCaption(QStringLiteral("Código"), search), 0, 0);
    sl->addWidget(edtCode_, 0, 1);
    sl->addWidget(NomenclatorCaption(QStringLiteral("Concepto"), search), 1, 0);
    sl->addWidget(edtConcept_, 1, 1);
    sl->addWidget(NomenclatorCaption(QStringLiteral("Descripción"), search), 2, 0);
    sl->addWidget(edtDescrip_, 2, 1);
    auto* line = new QFrame(search);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: white;"));
    sl->addWidget(line, 0, 2, 3, 1);
    btnSearch_ = pictureButton(QStringLiteral("Btn_bactividad"), QStringLiteral(".\\Buscar4.jpg"), QStringLiteral("Buscar"), search);
    sl->addWidget(btnSearch_, 0, 3, 2, 1);
    sl->addWidget(NomenclatorCaption(QStringLiteral("Encontrados"), search), 0, 4);
    edtFound_ = new shell::NumberBox(QStringLiteral("edtGXVXson"), 5, 0, "###0;-##0", search);
    shell::ShowOnly(edtFound_);
    edtFound_->setAlignment(Qt::AlignRight);
    edtFound_->setFont(NomenclatorBoxFont());
    sl->addWidget(edtFound_, 1, 4);
    main->addWidget(search);

    // Grid.
    grid_ = new shell::Grid(QStringLiteral("ctrS12gs"), this);
    grid_->setColumns(NomenclatorGridColumns());
    // 1365 twips at 15 per pixel gives 91 pixels.
    grid_->setMinimumHeight(1365 / 15);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    main->addWidget(grid_, 1);
    addGrid(grid_);

    // Detail panel of the focused row.
    auto* detail = new QWidget(this);
    auto* dl = new QGridLayout(detail);
    // Each box is stored in detail_ under its name. showDetail finds it again with at(), which
    // throws std::out_of_range for a name never added here.
    auto addBox = [&](const std::string& name, const QString& label, int row, int col, int span, bool right) {
        auto* box = new shell::TextBox(QString::fromStdString(name), detail);
        shell::ShowOnly(box);
        box->setFont(NomenclatorBoxFont());
        if (right)
            box->setAlignment(Qt::AlignRight);
        dl->addWidget(NomenclatorCaption(label, detail), row, col);
        dl->addWidget(box, row, col + 1, 1, span);
        detail_[name] = box;
        return box;
    };
    addBox("edtGXVOperadescrip2", QStringLiteral("Descripción"), 0, 0, 5, false);
    addBox("edtGXVOperanorma1", QStringLiteral("Norma 1"), 1, 0, 5, false);
    addBox("edtGXVOperanorma2", QStringLiteral("Norma 2"), 2, 0, 5, false);
    addBox("edtGXVOperacalculo", QStringLiteral("Cálculo"), 3, 0, 5, false);
    addBox("edtGXVOperabaseimp", QStringLiteral("% Base Cálc"), 4, 0, 1, true);
    shell::TextBox* inmue = addBox("edtGXVOperainmue", QStringLiteral("0 Nada - 1 Inmueble "), 4, 2, 1, true);
    // Each new value of the flag box is selected as a whole.
    connect(inmue, &QLineEdit::textChanged, inmue, [inmue] { inmue->selectAll(); });
    // The detail starts at 2016, so the 2015 triple shows only in the grid. 2016 goes on grid row
    // 5 and each later year one row lower.
    for (int y = 2016; y <= NomenclatorRow::kLastYear; ++y) {
        const int row = 5 + (y - 2016);
        const std::string yy = std::to_string(y);
        addBox("edtGXVOperaalic" + yy, QStringLiteral("Alic.") + QString::number(y), row, 0, 1, true);
        addBox("edtGXVOperamin" + yy, QStringLiteral("Mínimo ") + QString::number(y), row, 2, 1, true);
        addBox("edtGXVOperafijo" + yy, QStringLiteral("Importe Fijo ") + QString::number(y), row, 4, 1, true);
    }
    main->addWidget(detail);

    // Command buttons down the right edge.
    auto* side = new QWidget(this);
    side->setAutoFillBackground(true);
    side->setStyleSheet(kNomenclatorGreyBand);
    auto* bl = new QVBoxLayout(side);
    btnPick_ = pictureButton(QStringLiteral("Btn_seleccionar"), QStringLiteral(".\\Seleccionar.jpg"),
                             QStringLiteral("Seleccionar Operación"), side);
    btnImport_ = pictureButton(QStringLiteral("Btn_actual"), QStringLiteral(".\\Importar.jpg"), QStringLiteral("Actualizar"), side);
    btnPrint_ = pictureButton(QStringLiteral("Btn_imprimir"), QStringLiteral(".\\Imprimir1.bmp"), QStringLiteral("Imprimir"), side);
    btnCancel_ = pictureButton(QStringLiteral("Btn_cancel"), QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Cancelar"), side);
    btnView_ = new QPushButton(QStringLiteral("Ver"), side);
    btnView_->setObjectName(QStringLiteral("gxBtn101"));
    for (QPushButton* b : {btnPick_, btnImport_, btnPrint_, btnCancel_, btnView_})
        bl->addWidget(b);
    bl->addStretch(1);
    outer->addWidget(side);

    setEscapeButton(btnCancel_);
    // Only the code box goes through the common filter boxes. The text filters are handled by
    // readTextFilters.
    addFilterBox(edtCode_, &codeFilter_);
    // The code filter is shown again by its picture when the box is left.
    // A code is shown as the box shows numbers once typed; one the box refuses stays as typed.
    connect(edtCode_, &QLineEdit::editingFinished, this, [this] {
        // A typed "0012" is shown again as 12.
        if (edtCode_->isReadable())
            edtCode_->setIntValue(edtCode_->intValue());
    });
    grid_->installEventFilter(this);
    // Any move of the current row, by the user or by setActiveRow, refreshes focused_ and the
    // detail panel.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        readFocusedRow();
        showDetail();
    });

    onClick(btnPick_, [this] { pick(); });
    onClick(btnSearch_, [this] { rebuild(); });
    onClick(btnImport_, [this] { importNomenclator(); });
    onClick(btnPrint_, [this] { printNomenclator(); });
    onClick(btnCancel_, [this] { askClose(); });
    onClick(btnView_, [this] { view(); });
}

void WCONSULTANOMENCLADOR::gx_Init_all() {
    // A code of 0 turns the code filter off, because reloadGrids skips the code test when the code
    // is 0.
    codeFilter_.assign(1, '0');  // the code box shows "0" when empty
    conceptFilter_.clear();
    descripFilter_.clear();
    found_ = 0;
    focused_ = NomenclatorRow();
}

void WCONSULTANOMENCLADOR::loadPictures() {
    shell::SetPicture(background_, QStringLiteral(".\\fondotarvi.JPG"), true);
}

void WCONSULTANOMENCLADOR::startEvent() {
    // In browse mode there is nothing to return, so picking is disabled; pick also checks this.
    btnPick_->setEnabled(opcion_ != kBrowse);
    display();
}

// Every rebuild walks OPERA afresh in concept order (an empty table is an empty list), so a
// list rebuilt after an import shows the new rows.
void WCONSULTANOMENCLADOR::reloadGrids() {
    readTextFilters();  // already rebuilding: a change needs no mark
    found_ = 0;
    // 0 means every code; any other value keeps only that code.
    const std::int64_t code = ParseNumberText(codeFilter_, 4, 0).value.units();
    // "%" ahead of the filter keeps its leading blanks in the pattern: " DE" finds "COMPRA DE"
    // but not "DEUDA".
    const LikeContainsPattern conceptMatch(conceptFilter_.empty() ? std::string() : "%" + conceptFilter_);
    const LikeContainsPattern descripMatch(descripFilter_.empty() ? std::string() : "%" + descripFilter_);
    shell::GridModel& model = grid_->model();
    model.beginReload();
    // Column texts are trimmed on the right before matching, so the padding of a stored text never
    // stops a match.
    db::Recordset opera(db(), "OPERA", "IOPER1");
    if (opera.isOpen()) {
        for (bool more = opera.moveFirst(); more; more = opera.moveNext()) {
            if (code != 0 && opera.integer("OperaNro") != code)
                continue;
            if (!conceptMatch.matchesAll() && !conceptMatch.matches(TrimRight(opera.text("OperaConcepto"))))
                continue;
            if (!descripMatch.matchesAll() && !descripMatch.matches(TrimRight(opera.text("OperaDescrip"))))
                continue;
            // found_ counts the appended rows; display shows it under "Encontrados".
            ++found_;
            model.appendRow(NomenclatorGridValues(ReadNomenclatorRow(opera), model.columns()));
        }
    }
    model.endReload();
}

// focused_ is cleared first, so an empty list leaves a blank detail panel.
void WCONSULTANOMENCLADOR::resetRowVariables() {
    focused_ = NomenclatorRow();
    // A rebuilt list is entered at its first row.
    if (grid_->model().rowCount() > 0)
        grid_->setActiveRow(0);
    readFocusedRow();
    showDetail();
}

// With no active row, activeRow is below 0 and a default, blank row is used.
void WCONSULTANOMENCLADOR::readFocusedRow() {
    const int row = grid_->activeRow();
    focused_ = row >= 0 ? NomenclatorRowFromGrid(grid_->model(), row) : NomenclatorRow();
}

// Puts the held filters, the count and the detail back into the boxes. The texts are shown in
// upper case, while the held filters keep their case.
void WCONSULTANOMENCLADOR::display() {
    // A code the box refuses stays as typed, to be mended there: never shown as 0.
    if (const ParsedNumber code = ParseNumberText(codeFilter_, 4, 0); code.readable)
        edtCode_->setIntValue(code.value.units());
    edtConcept_->setText(QString::fromStdString(ToUpper(conceptFilter_)));
    edtDescrip_->setText(QString::fromStdString(ToUpper(descripFilter_)));
    edtFound_->setIntValue(found_);
    showDetail();
}

void WCONSULTANOMENCLADOR::showDetail() {
    const NomenclatorRow& r = focused_;
    auto set = [this](const std::string& name, const std::string& text) {
        detail_.at(name)->setText(QString::fromStdString(text));
    };
    set("edtGXVOperadescrip2", ToUpper(r.descrip));
    set("edtGXVOperanorma1", ToUpper(r.norma1));
    set("edtGXVOperanorma2", ToUpper(r.norma2));
    set("edtGXVOperacalculo", ToUpper(r.calculo));
    set("edtGXVOperabaseimp", picture(r.baseImp, "###0.00;-##0.00"));
    set("edtGXVOperainmue", FormatPicture(std::int64_t{r.inmue}, "0"));
    // Starts at 2016, matching the boxes buildWidgets created.
    for (int y = 2016; y <= NomenclatorRow::kLastYear; ++y) {
        const std::string yy = std::to_string(y);
        const NomenclatorYear& v = r.year(y);
        set("edtGXVOperaalic" + yy, picture(v.alic, NomenclatorRatePicture(y)));
        set("edtGXVOperamin" + yy, picture(v.minimo, NomenclatorAmountPicture(y)));
        set("edtGXVOperafijo" + yy, picture(v.fijo, NomenclatorAmountPicture(y)));
    }
}

// The text filters are held with their leading blanks, which the common filter boxes would
// trim: a box's text, trailing blanks removed, is taken over here; a change marks the list for
// rebuilding.
bool WCONSULTANOMENCLADOR::readTextFilters() {
    bool changed = false;
    for (auto [box, held] : {std::pair{edtConcept_, &conceptFilter_}, std::pair{edtDescrip_, &descripFilter_}}) {
        const std::string text = TrimRight(box->text().toStdString());
        if (text != *held) {
            *held = text;
            changed = true;
        }
    }
    return changed;
}

// A changed filter is marked and a refresh asked. Nothing happens when both filters are unchanged.
void WCONSULTANOMENCLADOR::takeOverTextFilters() {
    if (readTextFilters()) {
        setFilterChanged();
        askRefresh();
    }
}

// The filters are taken first, so the base Enter handling works with what was typed.
void WCONSULTANOMENCLADOR::Gx_Enter_exec() {
    takeOverTextFilters();
    FormBase::Gx_Enter_exec();
}

bool WCONSULTANOMENCLADOR::eventFilter(QObject* watched, QEvent* event) {
    // The text filters are taken over before the base handler sees the focus leaving.
    if (event->type() == QEvent::FocusOut && (watched == edtConcept_ || watched == edtDescrip_) && !isUnloaded())
        takeOverTextFilters();
    const bool handled = FormBase::eventFilter(watched, event);
    // The grid getting the focus applies a filter changed meanwhile.
    if (watched == grid_ && event->type() == QEvent::FocusIn && isOpen() && !eventRunning()) {
        takeOverTextFilters();
        refresh();
    }
    return handled;
}

void WCONSULTANOMENCLADOR::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    background_->setGeometry(rect());
}

// askRefresh marks the list; refresh then rebuilds it through reloadGrids.
void WCONSULTANOMENCLADOR::rebuild() {
    askRefresh();
    refresh();
}

// Raises the form only when it is enabled, is not already the active form, and sits in a
// sub-window.
void WCONSULTANOMENCLADOR::bringToFront() {
    if (isEnabled() && frame().activeForm() != this && subWindow())
        frame().mdiArea().setActiveSubWindow(subWindow());
}

// Returns the code of the highlighted row, or 0 when the list is empty, and then asks to close.
void WCONSULTANOMENCLADOR::pick() {
    if (opcion_ == kBrowse)
        return;
    // The highlighted row counts, not a code typed and not yet applied.
    readFocusedRow();
    operan_ = focused_.nro;
    askClose();
}

// The code and row are taken before the call, because the form may be closed meanwhile (checked by
// isUnloaded) and the list is reloaded afterwards. The saved row is used only if it still exists.
void WCONSULTANOMENCLADOR::view() {
    readFocusedRow();
    const int code = focused_.nro;
    const int row = grid_->activeRow();
    callForm([code] { WVERTODOS::GXObjDsp(code); });
    if (isUnloaded())
        return;
    // Back from the view the list is reloaded; the row the user was on stays focused.
    if (row >= 0 && row < grid_->model().rowCount())
        grid_->setActiveRow(row);
    readFocusedRow();
    writeFocusedRowBack();
    display();
}

// Cells that do not hold text are left alone. focused_ is read again afterwards so it carries the
// upper-cased texts.
void WCONSULTANOMENCLADOR::writeFocusedRowBack() {
    const int row = grid_->activeRow();
    if (row < 0)
        return;
    shell::GridModel& model = grid_->model();
    // Texts go back without trailing blanks and in upper case.
    for (const char* field : {"OperaConcepto", "OperaDescrip", "OperaNorma1", "OperaNorma2", "OperaCalculo"}) {
        const int col = model.columnOf(field);
        const auto* text = std::get_if<std::string>(&model.value(row, col));
        if (text)
            model.setValue(row, col, ToUpper(TrimRight(*text)));
    }
    readFocusedRow();
}

// The list is rebuilt after the import whatever its result, since PIMPORTANOMEN reports nothing
// back. A failed import leaves the old rows, which are shown again.
void WCONSULTANOMENCLADOR::importNomenclator() {
    PIMPORTANOMEN(ctx());
    if (isUnloaded())
        return;
    bringToFront();
    rebuild();
}

// Printing only reads the data file, so the list is shown again without a rebuild.
void WCONSULTANOMENCLADOR::printNomenclator() {
    RunRNOMENCLA();
    if (isUnloaded())
        return;
    bringToFront();
    display();
}

}  // namespace tarvi::nomenclator
