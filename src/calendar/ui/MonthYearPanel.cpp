/*
 * Builds the frame shared by the two month-and-year work panels: a "Filtrar por" group with month
 * and year boxes, a show-only count row, and the import, refresh and cancel buttons wired to their
 * actions. A derived panel places these pieces through filtersBox, countRow and buttonColumn, and
 * links them for Tab with orderTabs. It registers its lists with watchGrid, so that a list taking
 * the focus reruns refresh. The filter boxes store what is typed in monthText_ and yearText_, and
 * these become numbers only when a derived reload asks monthFilter or yearFilter. The import
 * reaches importFile from both the button and the menu command.
 */
#include "calendar/ui/MonthYearPanel.h"

#include "calendar/ui/FilterValues.h"
#include "shell/FormParts.h"
#include "shell/Boxes.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QEvent>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::calendar {

using shell::BackgroundPicture;
using shell::MakeButton;

MonthYearPanel::MonthYearPanel(const char* name, const QString& shortName, const QString& caption,
                               QString importTooltip)
    : FormBase(QString::fromLatin1(name), shortName), importTooltip_(std::move(importTooltip)) {
    setWindowTitle(caption);
    background_ = new BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"));

    filters_ = new QGroupBox(QStringLiteral("Filtrar por"), this);
    // The month box takes two digits and the year box four. monthFilter and yearFilter parse the
    // stored text with the same digit counts.
    edtGXVXmes_ = new shell::NumberBox(QStringLiteral("edtGXVXmes"), 2, 0, "#0;-0", filters_);
    edtGXVXano_ = new shell::NumberBox(QStringLiteral("edtGXVXano"), 4, 0, "###0;-##0", filters_);
    auto* fl = new QGridLayout(filters_);
    fl->addWidget(new QLabel(QStringLiteral("Mes"), filters_), 0, 0);
    fl->addWidget(edtGXVXmes_, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Año"), filters_), 0, 2);
    fl->addWidget(edtGXVXano_, 0, 3);

    edtGXVXson_ = new shell::NumberBox(QStringLiteral("edtGXVXson"), 4, 0, "###0;-##0", this);
    // The count box is never bound to a filter text. Only setCount and display write it.
    shell::ShowOnly(edtGXVXson_);
    countRow_ = new QHBoxLayout;
    countRow_->addStretch();
    countRow_->addWidget(new QLabel(QStringLiteral("Cantidad"), this));
    countRow_->addWidget(edtGXVXson_);

    btnActualizar_ = MakeButton(this, "Btnactualizar", QStringLiteral("Importar"));
    btnRefresh_ = MakeButton(this, "Btn_refresh", QStringLiteral("Refrescar"));
    btnCancel_ = MakeButton(this, "Btn_cancel", QStringLiteral("Cancelar"));

    // addFilterBox binds each box to the string field that monthFilter and yearFilter later parse,
    // so the filters are held as typed text, not as numbers.
    addFilterBox(edtGXVXmes_, &monthText_);
    addFilterBox(edtGXVXano_, &yearText_);
    setEscapeButton(btnCancel_);
    onClick(btnActualizar_, [this] { importFile(); });
    onClick(btnRefresh_, [this] {
        askRefresh(true);
        refresh();
    });
    onClick(btnCancel_, [this] { askClose(); });
}

QVBoxLayout* MonthYearPanel::buttonColumn(const std::vector<QPushButton*>& first) const {
    auto* column = new QVBoxLayout;
    for (auto* b : first)
        column->addWidget(b);
    // The three standard buttons always come after the panel's own buttons. orderTabs chains them
    // in this same order, so the stacking order and the Tab order agree.
    for (auto* b : {btnActualizar_, btnRefresh_, btnCancel_})
        column->addWidget(b);
    column->addStretch();
    return column;
}

void MonthYearPanel::orderTabs(const std::vector<QWidget*>& leading, const std::vector<QWidget*>& lists,
                               const std::vector<QPushButton*>& first) {
    std::vector<QWidget*> chain = leading;
    chain.push_back(edtGXVXmes_);
    chain.push_back(edtGXVXano_);
    chain.insert(chain.end(), lists.begin(), lists.end());
    chain.insert(chain.end(), first.begin(), first.end());
    for (QWidget* b : {btnActualizar_, btnRefresh_, btnCancel_})
        chain.push_back(b);
    // Each widget is linked to the next one, so n widgets make n-1 calls. For WFERIADOS the chain
    // is month, year, the grid and three buttons, which gives five calls. An empty chain or a
    // chain of one widget makes no call.
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void MonthYearPanel::watchGrid(shell::Grid* grid) {
    watched_.push_back(grid);
    // The panel filters the grid's events itself. eventFilter checks watched_, so only grids
    // registered here trigger a refresh on focus.
    grid->installEventFilter(this);
}

std::vector<std::pair<QString, QString>> MonthYearPanel::ownMenuItems() const {
    return {{QStringLiteral("Actualizar"), QString::fromLatin1(kImportCommand)}};
}

bool MonthYearPanel::ownCommand(const QString& id) {
    if (id != QLatin1String(kImportCommand))
        return false;
    // The menu command runs the import inside runEvent. Any other id returns false so a derived
    // panel can fall back on this method for the ids it does not handle.
    runEvent([this] { importFile(); });
    return true;
}

void MonthYearPanel::importFile() {
    // The form may be closed while runImport is called, so isUnloaded is checked before any grid
    // is touched. After that, every grid goes back to its first row.
    callForm([this] { runImport(); }, /*keepPosition=*/false);
    if (isUnloaded())
        return;
    for (auto* grid : grids())
        grid->setActiveRow(0);
}

void MonthYearPanel::gx_Init_all() {
    // Clearing both texts makes monthFilter and yearFilter return 0, which lists every month and
    // every year.
    monthText_.clear();
    yearText_.clear();
    count_ = 0;
}

void MonthYearPanel::loadPictures() {
    background_->load();
    shell::SetButtonPicture(btnActualizar_, QStringLiteral(".\\Importar.jpg"));
    shell::SetButtonPicture(btnRefresh_, QStringLiteral(".\\Refrescar1.jpg"));
    shell::SetButtonPicture(btnCancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void MonthYearPanel::startEvent() {
    // The tooltip of the import button differs between the panels. It is kept from the constructor
    // until startEvent sets it.
    btnActualizar_->setToolTip(importTooltip_);
    btnRefresh_->setToolTip(QStringLiteral("Actualizar Datos"));
    btnCancel_->setToolTip(QStringLiteral("Cancel"));
}

void MonthYearPanel::setCount(int count) {
    count_ = count;
    // count_ is kept so that display can write the same number again.
    edtGXVXson_->setIntValue(count_);
}

void MonthYearPanel::display() { edtGXVXson_->setIntValue(count_); }

// An empty or unreadable box gives 0, which the derived reloads treat as no filter. For example,
// "3" in the month box gives 3, and an empty box gives 0.
int MonthYearPanel::monthFilter() const { return FilterNumber(monthText_, 2); }
int MonthYearPanel::yearFilter() const { return FilterNumber(yearText_, 4); }

bool MonthYearPanel::eventFilter(QObject* watched, QEvent* event) {
    // A reload happens only when a registered grid takes the focus while the form is neither
    // loading nor unloaded. The event then goes on to FormBase in every case, so the focus change
    // still takes effect.
    if (event->type() == QEvent::FocusIn && !isLoading() && !isUnloaded() &&
        std::find(watched_.begin(), watched_.end(), watched) != watched_.end())
        refresh();
    return FormBase::eventFilter(watched, event);
}

}  // namespace tarvi::calendar
