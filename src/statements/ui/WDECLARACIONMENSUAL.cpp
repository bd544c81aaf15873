/*
 * Lists one agent's DECLARA rows in a grid, optionally only those of one year, and shows footer
 * counts of the rows listed and the presented ones, plus the summed amount to pay of the
 * unpresented ones. Commands act on the active row: readLine copies its key into current_, and
 * most commands re-read the stored row before calling the statement procedures or opening other
 * forms through callForm. Keys whose totals could not be recomputed are kept in notUpToDate_, and
 * reloadGrids blanks their figures and the footer amount until a later recomputation succeeds.
 * Typed year and filter values only take effect through takeOverYearAndFilter, which each refresh
 * point calls first.
 */
#include "statements/ui/WDECLARACIONMENSUAL.h"

#include "common/Format.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"
#include "shell/Boxes.h"
#include "shell/Documents.h"
#include "shell/Entries.h"
#include "shell/FormParts.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"
#include "statements/Footing.h"
#include "statements/KeyValues.h"
#include "statements/StatementTotals.h"
#include "statements/StatementUpkeep.h"
#include "statements/ui/OutcomeMessages.h"
#include "statements/ui/PanelPieces.h"
#include "statements/ui/StoredStatement.h"
#include "statements/ui/TellFailure.h"
#include "statements/ui/WNUEVADECLA.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tarvi::statements {

namespace {

using Kind = shell::GridColumn::Kind;

// Caps how many MAESTRO rows loadCombos puts into the agent list.
constexpr int kMaxAgents = 32767;
// The money picture, shared by the four amount columns and the footer's amount box.
const char* const kAmount = "######0.00;-#####0.00";

// Widths as designed, in twips.
shell::GridColumn Col(const char* field, const char* heading, Kind kind, const char* picture, int twips) {
    // Integer division at 15 twips per pixel, so a designed 1000 becomes 66 pixels and 330 becomes
    // 22.
    return shell::GridColumn(field, QString::fromUtf8(heading), kind, picture, twips / 15);
}

// The kAgente, kP, kPeriodo and other constants used with setColumnHidden and model.index are
// positions in this list. The values reloadGrids appends to each row follow the same order: six
// key and display values, then thirteen figures.
std::vector<shell::GridColumn> StatementColumns() {
    const QColor blue(0, 0, 255);
    return {
        Col("MaeAgente", "Agente", Kind::Text, "", 1000),
        Col("DecAno", "Año DDJJ", Kind::Integer, "###0;-##0", 600),
        Col("DecMes", "Mes DDJJ", Kind::Integer, "#0;-0", 600),
        Col("DecSec", "Secuencia DDJJ", Kind::Integer, "0", 600),
        Col("Decpresentada", "P", Kind::Integer, "", 330).checkBox().takesInput().drawnIn(blue),
        Col("Periodo", "Periodo", Kind::Text, "", 1050).takesInput(),
        Col("DecTotalPercibido", "Total Percibido", Kind::Money, kAmount, 1300),
        Col("DecPagosAdelan", "Pagos Anticipados", Kind::Money, kAmount, 1300),
        Col("DecMontoPagado", "Monto Pagado", Kind::Money, kAmount, 1300),
        Col("DecMontoDepositar", "Monto a Pagar", Kind::Money, kAmount, 1300),
        Col("DecCantEsc", "Cant Escrituras", Kind::Integer, "#####0;-####0", 900),
        Col("DecCantEscAnu", "Cant Esc Desistidas", Kind::Integer, "###0;-##0", 900),
        Col("DecConsEmitidas", "Cons Emitidas", Kind::Integer, "###0;-##0", 900),
        Col("DecConsAnuladas", "Cons Anuladas", Kind::Integer, "###0;-##0", 900),
        Col("DecCantPagosAdelan", "Cant Pagos Adelantados", Kind::Integer, "###0;-##0", 900),
        Col("DecEscNroP", "Esc Nro Primer", Kind::Integer, "#####0;-####0", 900),
        Col("DecEscNroU", "Esc Nro Ultimo", Kind::Integer, "#####0;-####0", 900),
        Col("DecNroConsP", "Nro Cons Primer", Kind::Integer, "#####0;-####0", 900),
        Col("DecNroConsU", "Nro Cons Ultimo", Kind::Integer, "#####0;-####0", 900),
    };
}

// Footer totals are display-only and right aligned, so the person reads them but never types into
// them.
shell::NumberBox* FooterBox(const char* name, int digits, int decimals, const char* picture, QWidget* parent) {
    auto* box = new shell::NumberBox(QString::fromLatin1(name), digits, decimals, picture, parent);
    shell::ShowOnly(box);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

QFrame* CyanBox(QWidget* parent) { return shell::MakePanel(parent, QColor(192, 255, 255), Qt::black); }

}  // namespace

// Lays the form out as a grid: the agent band and the year filter on top, the list spanning two
// columns with the buttons to its right, and the totals footer across all three columns. Row 1 and
// column 0 take the extra space. The constructor then routes focus events through eventFilter and
// wires every button to its command.
WDECLARACIONMENSUAL::WDECLARACIONMENSUAL() : FormBase(QString::fromLatin1(kName), QStringLiteral("Declara")) {
    setWindowTitle(QStringLiteral("Declaración Mensual"));
    setDesignedSize(15300, 6300);
    bmp2_ = new shell::BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"), QStringLiteral("bmp2"));

    // Top band: the agent, its number, the year filter.
    auto* agentBand = FramedBand(this);
    // Not editable: an agent can only be picked from the names loadCombos added, and each item
    // carries the agent number as its data.
    dynGXVMaeagente_ = new QComboBox(agentBand);
    dynGXVMaeagente_->setObjectName(QStringLiteral("dynGXVMaeagente"));
    dynGXVMaeagente_->setEditable(false);
    dynGXVMaeagente_->setMinimumWidth(320);
    // Shows the chosen agent's number, upper-cased by display and leaveAgent. The person never
    // types into it.
    edtGXVMaeagente2_ = new shell::TextBox(QStringLiteral("edtGXVMaeagente2"), agentBand);
    edtGXVMaeagente2_->setMaxLength(10);
    shell::ShowOnly(edtGXVMaeagente2_);
    auto* agentRow = new QHBoxLayout(agentBand);
    agentRow->addWidget(shell::MakeLabel(QStringLiteral("Agente"), agentBand));
    agentRow->addWidget(dynGXVMaeagente_, 1);
    agentRow->addWidget(shell::MakeLabel(QStringLiteral("Nro. Agente"), agentBand));
    agentRow->addWidget(edtGXVMaeagente2_);

    auto* filterBand = CyanBox(this);
    chkGXVXfiltro_ = new QCheckBox(filterBand);
    chkGXVXfiltro_->setObjectName(QStringLiteral("chkGXVXfiltro"));
    // Four digits and no decimals: the year the filter compares against DecAno.
    edtGXVXano_ = new shell::NumberBox(QStringLiteral("edtGXVXano"), 4, 0, "###0;-##0", filterBand);
    edtGXVXano_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* filterRow = new QHBoxLayout(filterBand);
    filterRow->addWidget(chkGXVXfiltro_);
    filterRow->addWidget(shell::MakeLabel(QStringLiteral("Filtro por Año"), filterBand));
    filterRow->addWidget(edtGXVXano_);

    // Middle: the grid and the buttons.
    auto* gridPanel = shell::MakePanel(this, shell::PanelColour(), QColor(64, 64, 64));
    ctrS17gs_ = new shell::Grid(QStringLiteral("ctrS17gs"), gridPanel);
    ctrS17gs_->setColumns(StatementColumns());
    FitHeadings(ctrS17gs_);
    // Hidden columns still hold their values, and readLine reads the key of the active row from
    // them.
    for (int c : {kAgente, kAno, kMes, kSec, kMontoPagado, kConsAnuladas})
        ctrS17gs_->setColumnHidden(c, true);
    // Any key press starts editing the current cell, as do a double click and the edit key.
    ctrS17gs_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->addWidget(ctrS17gs_);

    auto* buttonPanel = shell::MakePanel(this, QColor(195, 195, 195), QColor(64, 64, 64));
    Btn_nuevo_ = shell::MakeButton(buttonPanel, "Btn_nuevo", {});
    Btn_modificar_ = shell::MakeButton(buttonPanel, "Btn_modificar", {});
    Btn_borrar_ = shell::MakeButton(buttonPanel, "Btn_borrar", {});
    Btn_emision_ = shell::MakeButton(buttonPanel, "Btn_emision", {});
    Btn_genera_ = shell::MakeButton(buttonPanel, "Btn_genera", {});
    Btn_cancel_ = shell::MakeButton(buttonPanel, "Btn_cancel", {});
    // Escape presses Cancel, which asks to close the form.
    setEscapeButton(Btn_cancel_);
    auto* buttons = new QVBoxLayout(buttonPanel);
    for (QPushButton* b : {Btn_nuevo_, Btn_modificar_, Btn_borrar_, Btn_emision_, Btn_genera_, Btn_cancel_}) {
        b->setMinimumSize(48, 44);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    // Bottom: the three totals.
    edtGXVTotgenera_ = FooterBox("edtGXVTotgenera", 3, 0, "##0;-#0", this);
    edtGXVXpres_ = FooterBox("edtGXVXpres", 3, 0, "##0;-#0", this);
    edtGXVDecmontodepositar_ = FooterBox("edtGXVDecmontodepositar", 10, 2, kAmount, this);
    // The sum over every statement listed.
    edtGXVDecmontodepositar_->showsUpTo(shell::NumberBox::kLargestAmount);
    auto* footer = new QHBoxLayout;
    // Moves each given widget, though it was created on the form, into a new cyan panel, and adds
    // that panel to the footer row.
    auto footerBox = [&](std::initializer_list<QWidget*> parts) {
        auto* box = shell::MakePanel(this, QColor(192, 255, 255), shell::PanelColour());
        auto* row = new QHBoxLayout(box);
        for (QWidget* w : parts) {
            w->setParent(box);
            row->addWidget(w);
        }
        footer->addWidget(box);
    };
    auto* pLabel = shell::MakeLabel(QStringLiteral("( P )"), this);
    pLabel->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: transparent;"));
    footerBox({shell::MakeLabel(QStringLiteral("Total Generadas"), this), edtGXVTotgenera_});
    footerBox({pLabel, shell::MakeLabel(QStringLiteral("Presentadas"), this), edtGXVXpres_});
    footerBox({shell::MakeLabel(QStringLiteral("Monto a Pagar"), this), edtGXVDecmontodepositar_});
    footer->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(agentBand, 0, 0);
    layout->addWidget(filterBand, 0, 1);
    layout->addWidget(gridPanel, 1, 0, 1, 2);
    layout->addWidget(buttonPanel, 1, 2);
    layout->addLayout(footer, 2, 0, 1, 3);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);

    addGrid(ctrS17gs_);
    // Focus events of these four widgets reach eventFilter, where a year or filter edit is taken
    // over and an agent change reloads the list.
    for (QWidget* w : {static_cast<QWidget*>(dynGXVMaeagente_), static_cast<QWidget*>(chkGXVXfiltro_),
                       static_cast<QWidget*>(edtGXVXano_), static_cast<QWidget*>(ctrS17gs_)})
        w->installEventFilter(this);

    // Only a valid index outside loading updates agent_. An index of -1, from a cleared list or an
    // agent findData did not match, leaves agent_ as it was. The list itself follows only when the
    // combo loses focus, in leaveAgent.
    connect(dynGXVMaeagente_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && !isLoading())
            agent_ = dynGXVMaeagente_->itemData(index).toString().toStdString();
    });
    // A click in a "P" cell turns the stored flag over (the reload shows it); the cell's own check
    // box is left to the keyboard, whose input stays in the list.
    shell::OnCellClick(
        this, ctrS17gs_, [](const QModelIndex& index) { return index.column() == kP; },
        [this](const QModelIndex&) { togglePresented(); });
    onClick(Btn_nuevo_, [this] { newStatement(); });
    onClick(Btn_modificar_, [this] { workWithStatement(); });
    onClick(Btn_borrar_, [this] { deleteStatement(); });
    onClick(Btn_emision_, [this] { printDetail(); });
    onClick(Btn_genera_, [this] { generate(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

// Opens the form as a waiting entry with the caller's mode and agent. They are written back only
// when run returns true, and nothing changes when the entry could not be made.
void WDECLARACIONMENSUAL::GXObjDsp(int& frAV13Forma, std::string& frAV14Maeage) {
    shell::WaitingEntry<WDECLARACIONMENSUAL> f;
    if (!f)
        return;
    f->frAV13Forma_ = frAV13Forma;
    f->frAV14Maeage_ = frAV14Maeage;
    if (!f.run())
        return;
    frAV13Forma = f->frAV13Forma_;
    frAV14Maeage = f->frAV14Maeage_;
}

// Starts with no agent, the filter off, year 0 and zero totals, and clears the row key.
void WDECLARACIONMENSUAL::gx_Init_all() {
    agent_.clear();
    xfiltro_ = 0;
    xano_ = 0;
    totgenera_ = 0;
    xpres_ = 0;
    decmontodepositar_ = Money{};
    resetRowVariables();
}

// Reads up to kMaxAgents MAESTRO rows through IMAESTRO and trims each name and number. It sorts
// them by name with a stable sort, so agents with the same name keep the index's order.
void WDECLARACIONMENSUAL::loadCombos() {
    std::vector<std::pair<std::string, std::string>> agents;  // name, number
    db::Recordset rs(db(), "MAESTRO", "IMAESTRO");
    for (rs.moveFirst(); !rs.eof() && agents.size() < kMaxAgents; rs.moveNext())
        agents.emplace_back(TrimRight(rs.text("MaeNombre")), TrimRight(rs.text("MaeAgente")));
    // A list cut short by an error would pass for the office's agents: it stays empty, and says why.
    if (db::ReadFailedOn(rs)) {
        agents.clear();
        db::ShowReadFault(db(), dialogs(), db::FirstReadFault({&rs}));
    }
    // Released on both paths, whether the walk ended normally or on an error.
    rs.releaseReadLock();
    std::stable_sort(agents.begin(), agents.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    dynGXVMaeagente_->clear();
    for (const auto& [name, number] : agents)
        dynGXVMaeagente_->addItem(QString::fromStdString(name), QString::fromStdString(number));
    // Nothing is selected here; startEvent or display picks the agent.
    dynGXVMaeagente_->setCurrentIndex(-1);
}

void WDECLARACIONMENSUAL::loadPictures() {
    bmp2_->load();
    SetPictureOrCaption(Btn_nuevo_, QStringLiteral(".\\Nuevo1.bmp"), QStringLiteral("Nueva DDJJ"));
    SetPictureOrCaption(Btn_modificar_, QStringLiteral(".\\Modificar2.jpg"), QStringLiteral("Trabajar con DDJJ"));
    SetPictureOrCaption(Btn_borrar_, QStringLiteral(".\\Borrar2.bmp"), QStringLiteral("Eliminar DDJJ"));
    SetPictureOrCaption(Btn_emision_, QStringLiteral(".\\Imprimir1.bmp"), QStringLiteral("Listado de Escrituras"));
    SetPictureOrCaption(Btn_genera_, QStringLiteral(".\\GenerarArchivo.jpg"), QStringLiteral("Genera DDJJ"));
    SetPictureOrCaption(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Cancelar"));
}

void WDECLARACIONMENSUAL::startEvent() {
    dynGXVMaeagente_->setEnabled(true);
    edtGXVXano_->setEnabled(true);
    chkGXVXfiltro_->setEnabled(true);
    // Mode 0 pins the form to the agent passed in: that agent is selected and both agent controls
    // are disabled. Any other mode leaves the agent to be picked.
    if (frAV13Forma_ == 0) {
        agent_ = TrimRight(frAV14Maeage_);
        dynGXVMaeagente_->setCurrentIndex(dynGXVMaeagente_->findData(QString::fromStdString(agent_)));
        dynGXVMaeagente_->setEnabled(false);
        edtGXVMaeagente2_->setEnabled(false);
    }
    Btn_nuevo_->setToolTip(QStringLiteral("Nueva DDJJ"));
    Btn_modificar_->setToolTip(QStringLiteral("Trabajar con DDJJ"));
    Btn_borrar_->setToolTip(QStringLiteral("Eliminar DDJJ"));
    Btn_genera_->setToolTip(QStringLiteral("Genera DDJJ"));
    Btn_cancel_->setToolTip(QStringLiteral("Cancelar"));
    Btn_emision_->setToolTip(QStringLiteral("Listado de Escrituras"));
}

// Zeros the counters before reloadGrids adds to them. amountKnown_ goes back to true, so only rows
// of this load can blank the amount.
void WDECLARACIONMENSUAL::beforeLoad() {
    totgenera_ = 0;
    xpres_ = 0;
    decmontodepositar_ = Money{};
    amountKnown_ = true;
    display();
}

void WDECLARACIONMENSUAL::reloadGrids() {
    auto& model = ctrS17gs_->model();
    model.beginReload();
    // The agent's statements through the agent prefix of IDECLARA: by year, month, sequence.
    db::Recordset rs(db(), "DECLARA", "IDECLARA");
    const std::vector<db::Value> prefix{db::Value{agent_}};
    // With no agent, or an index that did not open, nothing is read and the list stays empty.
    if (!agent_.empty() && rs.isOpen() && rs.seek("=", prefix)) {
        for (; !rs.eof() && rs.keyMatches(prefix); rs.moveNext()) {
            const db::DeclaraRecord d = db::DeclaraMap().read(rs);
            // Rows of other years count in no total when the filter is on.
            if (xfiltro_ == 1 && d.decAno != xano_)
                continue;
            ++totgenera_;
            // Trimmed like the keys noteTotals stores, so the lookup in notUpToDate_ matches.
            const StatementKey key = Trimmed(StatementKey{d.maeAgente, d.decAno, d.decMes, d.decSec});
            const bool upToDate = !notUpToDate_.contains(key);
            // Presented rows are counted but never summed. For example, take three rows: one
            // presented worth 100, and two unpresented worth 50 and 30 where the 30 row is in
            // notUpToDate_. That gives 3 listed and 1 presented, 50 is summed, amountKnown_ turns
            // false, and the footer amount is left blank.
            if (d.decPresentada == 1)
                ++xpres_;
            else if (upToDate)
                decmontodepositar_ += d.decMontoDepositar;
            else
                amountKnown_ = false;
            using I = std::int64_t;
            // Six leading values, then either the thirteen figures or thirteen empty values, so
            // every row fills the nineteen columns of StatementColumns.
            std::vector<shell::GridValue> row{d.maeAgente, I{d.decAno}, I{d.decMes}, I{d.decSec}, I{d.decPresentada},
                                              PeriodText(d.decAno, d.decMes, d.decSec)};
            // Figures that could not be brought up to date are not shown: a 0.00 would pass for
            // a statement without deeds.
            if (upToDate)
                row.insert(row.end(), {d.decTotalPercibido, d.decPagosAdelan, d.decMontoPagado, d.decMontoDepositar,
                                       I{d.decCantEsc}, I{d.decCantEscAnu}, I{d.decConsEmitidas},
                                       I{d.decConsAnuladas}, I{d.decCantPagosAdelan}, I{d.decEscNroP},
                                       I{d.decEscNroU}, I{d.decNroConsP}, I{d.decNroConsU}});
            else
                row.resize(row.size() + 13);
            model.appendRow(std::move(row));
        }
    }
    model.endReload();
    // A list cut short by an error would pass for the agent's statements and their totals: it
    // stays empty, shows no totals, and says why when it becomes so (a reload that meets the
    // same fault adds no box).
    const bool unread = !agent_.empty() && db::ReadFailedOn(rs);
    // std::exchange stores the new state and returns the old one. A true told means the same
    // failure was already shown by an earlier reload, so only readFailureTold is called.
    const bool told = std::exchange(unread_, unread);
    if (unread) {
        rs.releaseReadLock();
        // Cleared after endReload, so rows appended before the fault never stay on screen.
        model.clear();
        display();
        if (told)
            db().readFailureTold();
        else
            db::ShowReadFault(db(), dialogs(), db::FirstReadFault({&rs}));
        return;
    }
    // The first shown column that takes input is where a line starts.
    if (model.rowCount() > 0)
        ctrS17gs_->setCurrentIndex(model.index(std::max(0, ctrS17gs_->activeRow()), kP));
}

// An empty key: no row has been read since the reset.
void WDECLARACIONMENSUAL::resetRowVariables() { current_ = StatementKey{}; }

void WDECLARACIONMENSUAL::display() {
    // In mode 0, or once an agent is chosen, the combo follows agent_. An agent missing from the
    // list gives index -1, which the index handler ignores.
    if (frAV13Forma_ == 0 || !agent_.empty())
        dynGXVMaeagente_->setCurrentIndex(dynGXVMaeagente_->findData(QString::fromStdString(agent_)));
    edtGXVMaeagente2_->setValue(ToUpper(agent_));
    // A focused year box is not overwritten, so a year being typed is not lost to a redisplay.
    if (!edtGXVXano_->hasFocus())
        edtGXVXano_->setIntValue(xano_);
    chkGXVXfiltro_->setChecked(xfiltro_ == 1);
    // Statements that could not be read have no totals: a 0 would pass for an agent without any.
    if (unread_) {
        for (shell::NumberBox* total : {edtGXVTotgenera_, edtGXVXpres_, edtGXVDecmontodepositar_})
            total->showText({});
        return;
    }
    edtGXVTotgenera_->setIntValue(totgenera_);
    edtGXVXpres_->setIntValue(xpres_);
    // Only the amount is blanked for stale rows; the two counts are still shown.
    if (amountKnown_)
        edtGXVDecmontodepositar_->setValue(decmontodepositar_);
    else
        edtGXVDecmontodepositar_->showText({});
}

// ---- refresh points ----------------------------------------------------------------------

void WDECLARACIONMENSUAL::takeOverYearAndFilter() {
    // A year the box refuses ("8.5") stays as typed for the person to mend, and the list keeps
    // the year it had.
    const bool readable = edtGXVXano_->isReadable();
    // An unreadable year keeps xano_, so only a change of the check box can trigger a refresh.
    const int year = readable ? static_cast<int>(edtGXVXano_->intValue()) : xano_;
    const int filter = chkGXVXfiltro_->isChecked() ? 1 : 0;
    // A refresh is asked for only on a real change, and it keeps the current position.
    if (year != xano_ || filter != xfiltro_) {
        xano_ = year;
        xfiltro_ = filter;
        askRefresh(true);
    }
    // Writes the taken value back, so an entry like "0024" shows as 24.
    if (readable)
        edtGXVXano_->setIntValue(xano_);
}

// Takes over the year and filter, asks for a refresh with the given position rule, and carries it
// out at once.
void WDECLARACIONMENSUAL::reload(bool keepPosition) {
    takeOverYearAndFilter();
    askRefresh(keepPosition);
    refresh();
}

void WDECLARACIONMENSUAL::Gx_Enter_exec() {
    takeOverYearAndFilter();
    refresh();
}

void WDECLARACIONMENSUAL::GXMoveMnu(int code) {
    takeOverYearAndFilter();
    FormBase::GXMoveMnu(code);
}

// Shows the new agent's number, then reloads from the top, since the old position belongs to
// another agent's list.
void WDECLARACIONMENSUAL::leaveAgent() {
    edtGXVMaeagente2_->setValue(ToUpper(agent_));
    reload(false);
}

bool WDECLARACIONMENSUAL::formKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        const int column = ctrS17gs_->currentIndex().column();
        // F1 on a P or Periodo cell of the focused list opens the help file and consumes the key.
        if (ctrS17gs_->hasFocus() && (column == kP || column == kPeriodo)) {
            shell::OpenProgramDocument(dialogs(), shell::kHelpFile);
            return true;
        }
    }
    // F5 takes over the typed year and filter before FormBase handles the key, so whatever follows
    // sees them.
    if (event->key() == Qt::Key_F5)
        takeOverYearAndFilter();
    return FormBase::formKey(event);
}

bool WDECLARACIONMENSUAL::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !isUnloaded()) {
        // Only leaves the person made count. The agent leave runs through runEvent, while the year
        // and filter are taken over directly.
        const bool userLeft = shell::IsUserLeave(watched, event);
        if (userLeft && (watched == edtGXVXano_ || watched == chkGXVXfiltro_))
            takeOverYearAndFilter();
        else if (userLeft && watched == dynGXVMaeagente_)
            runEvent([this] { leaveAgent(); });
    } else if (event->type() == QEvent::FocusIn && watched == ctrS17gs_ && !isUnloaded() && !isLoading() &&
               !shell::FirstRefusedBox(this)) {
        // Entering the list refreshes it; a press that took the focus from a box holding a text
        // it refuses refreshes nothing: that box says so once the click is over and takes the
        // focus back.
        runEvent([this] {
            takeOverYearAndFilter();
            refresh();
            // After the refresh, a list with rows but no current cell gets its first row's P cell.
            if (!ctrS17gs_->currentIndex().isValid() && ctrS17gs_->model().rowCount() > 0)
                ctrS17gs_->setCurrentIndex(ctrS17gs_->model().index(0, kP));
        });
    }
    return FormBase::eventFilter(watched, event);
}

// ---- commands ----------------------------------------------------------------------------

bool WDECLARACIONMENSUAL::readLine() {
    // Returns false with no rows or no active row, and each command then does nothing. Otherwise
    // current_ holds the key of the row under the cursor.
    const int row = ctrS17gs_->activeRow();
    if (row < 0 || ctrS17gs_->model().rowCount() == 0)
        return false;
    current_.agent = ctrS17gs_->activeText("MaeAgente");
    current_.year = static_cast<int>(ctrS17gs_->activeInteger("DecAno"));
    current_.month = static_cast<int>(ctrS17gs_->activeInteger("DecMes"));
    current_.sequence = static_cast<int>(ctrS17gs_->activeInteger("DecSec"));
    return true;
}

// Returns the stored flag, not the grid's, so a statement marked elsewhere since the load is still
// refused. It returns nullopt after a read fault (shown) or a missing row (told, and the list
// reloaded).
std::optional<bool> WDECLARACIONMENSUAL::presentedNow() {
    db::DeclaraRecord stored;
    std::string readError;
    const bool found = ReadStoredStatement(db(), current_, stored, &readError);
    if (!readError.empty()) {
        db::ShowReadFault(db(), dialogs(), readError);
        return std::nullopt;
    }
    if (!found) {
        // Deleted at another workstation since the list was read: said, and the list follows.
        TellLack(db(), dialogs(), Lack::StatementGone, {});
        reload(false);
        return std::nullopt;
    }
    return stored.decPresentada == 1;
}

void WDECLARACIONMENSUAL::newStatement() {
    // TrimRight makes an all-blank agent count as none. The reload also brings in any text left in
    // the filter boxes.
    if (TrimRight(agent_).empty()) {
        dialogs().message("Debe Seleccionar Agente", BoxIcon::Information);
        reload(false);
        return;
    }
    callForm([this] {
        std::string agent = agent_;
        // agent is a local copy, so nothing the called form does with its reference reaches
        // agent_.
        WNUEVADECLA::GXObjDsp(agent);
    }, false);
}

void WDECLARACIONMENSUAL::workWithStatement() {
    if (!readLine())
        return;
    const std::optional<bool> presented = presentedNow();
    if (!presented)
        return;
    if (*presented) {
        dialogs().message("Declaración Jurada Presentada. No puede Modificar!", BoxIcon::Information);
        return;
    }
    callForm([this] {
        int mode = 0;
        StatementKey key = current_;
        // The register's close recomputes the totals; one that could not has said why, and the
        // file it found held is not waited on a second time for the same totals.
        if (!shell::entries::WOPERACIONES(dialogs(), mode, key)) {
            // Recorded as Failed, so the row's figures and the footer amount are blanked at the
            // next reload.
            noteTotals(current_, db::RecordOutcome::Failed);
            return;
        }
        // When the register closes normally, the totals are recomputed and the outcome is
        // recorded. NotFound and Done say nothing here, because TellWriteFailure stays silent for
        // them.
        const db::RecordOutcome totals = PACTUALDECLARA(ctx(), current_);
        noteTotals(current_, totals);
        TellFailure(db(), dialogs(), totals, "No se recalcularon los totales de la Declaración Jurada.");
    }, true);
}

void WDECLARACIONMENSUAL::deleteStatement() {
    if (!readLine())
        return;
    const std::optional<bool> presented = presentedNow();
    if (!presented)
        return;
    if (*presented) {
        dialogs().message("Declaración Jurada Presentada. No puede Borrar!", BoxIcon::Information);
        return;
    }
    if (!dialogs().ask("Esta por Eliminar una DDJJ si no tiene Operaciones. Confirma?", false, BoxIcon::Question))
        return;
    (void)PELIMINADDJJ(ctx(), current_);  // it says what became of the statement
    reload(false);
}

void WDECLARACIONMENSUAL::printDetail() {
    if (!readLine())
        return;
    callForm([this] {
        StatementKey key = current_;
        shell::entries::RDETALLE(dialogs(), key);
    }, true);
}

// Runs in order: recompute the totals, refresh the list, check the advance-payment slips, confirm
// if some are unpaid, re-read the recomputed amount, and open WGENERAR. The first failure stops
// the chain.
void WDECLARACIONMENSUAL::generate() {
    if (!readLine())
        return;
    // The row's key, kept: the list reloads below, which forgets the row read.
    callForm([this, key = current_] {
        const db::RecordOutcome totals = PACTUALDECLARA(ctx(), key);
        noteTotals(key, totals);
        // Told here because TellFailure says nothing for NotFound.
        if (totals == db::RecordOutcome::NotFound) {
            TellLack(db(), dialogs(), Lack::StatementGone, "No se genera la Declaración Jurada.");
            return;
        }
        if (totals != db::RecordOutcome::Done) {
            TellFailure(db(), dialogs(), totals, "No se recalcularon los totales: no se genera la Declaración Jurada.");
            return;
        }
        // The list shows the figures just recomputed, behind the presentation panel too.
        askRefresh(true);
        refresh();
        // A slip read that failed stops generation, since unknown slips cannot be left out
        // knowingly.
        const UnpaidSlipCheck slips = PCHEQUEAPAGOS(ctx(), key);
        if (slips.outcome != db::RecordOutcome::Done) {
            db::TellReadFailure(db(), dialogs(),
                                "No se pudieron leer las boletas de pago anticipado de la Declaración Jurada: no se "
                                "genera.");
            return;
        }
        // Unpaid slips only ask. Answering yes generates anyway, without those slips.
        if (slips.result == 1 &&
            !dialogs().ask("Tiene Boletas de Pago Anticipado que no fueron grabados los Datos del Pago. No serán "
                           "tenidas en cuenta en la Declaración Jurada!. Continúa Generando?",
                           false, BoxIcon::Question))
            return;
        // The amount to deposit as just recomputed; never a 0 that stands for a failed read.
        db::DeclaraRecord stored;
        std::string readError;
        // An empty readError means the row vanished after the recomputation; otherwise the read
        // itself failed.
        if (!ReadStoredStatement(db(), key, stored, &readError)) {
            if (readError.empty())
                dialogs().message("La Declaración Jurada ya no existe: no se genera.", BoxIcon::Warning);
            else
                db::TellReadFailure(db(), dialogs(),
                                    "No se pudo leer el importe a depositar recalculado: no se genera la "
                                    "Declaración Jurada.");
            return;
        }
        // Copies handed to WGENERAR by reference, so the stored key and the read record stay as
        // they were.
        Money amount = stored.decMontoDepositar;
        StatementKey shown = key;
        shell::entries::WGENERAR(dialogs(), shown, amount);
    }, true);
}

// Locked and Failed mark the key stale; every other outcome clears it. So a Failed followed by a
// Done for the same statement shows its figures again at the next reload.
void WDECLARACIONMENSUAL::noteTotals(const StatementKey& key, db::RecordOutcome outcome) {
    if (outcome == db::RecordOutcome::Locked || outcome == db::RecordOutcome::Failed)
        notUpToDate_.insert(Trimmed(key));
    else
        notUpToDate_.erase(Trimmed(key));
}

void WDECLARACIONMENSUAL::togglePresented() {
    if (!readLine())
        return;
    // Turns the stored flag over whatever the cell currently shows, then reloads keeping the
    // position, so the list shows what was actually stored.
    const db::RecordOutcome marked = PMARCAPRESEN(ctx(), current_);
    if (marked == db::RecordOutcome::NotFound)
        TellLack(db(), dialogs(), Lack::StatementGone, "No se cambió la marca de presentada.");
    else
        TellFailure(db(), dialogs(), marked, "No se cambió la marca de presentada.");
    reload(true);
}

}  // namespace tarvi::statements
