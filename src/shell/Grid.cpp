#include "shell/Grid.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tarvi::shell {

Grid::Grid(const QString& objectName, QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setObjectName(objectName);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The active row stays active wherever the sort puts it.
        const int row = activeRow();
        const QString key = row >= 0 ? rowKey(row) : QString();
        model_->sortByColumn(column);
        for (int r = 0; row >= 0 && r < model_->rowCount(); ++r)
            if (rowKey(r) == key) {
                setActiveRow(r);
                break;
            }
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& idx) {
        emit rowActivated(idx.row());
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { widenToRowsInView(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        if (model_->rowCount() > 0)
            setActiveRow(0);
    });
}

QString Grid::rowKey(int row) const {
    QString key;
    for (int c = 0; c < model_->columnCount(); ++c)
        key += model_->data(model_->index(row, c), Qt::DisplayRole).toString() + QChar(0x1f);
    return key;
}

std::pair<int, int> Grid::rowsInView() const {
    const int rows = model_->rowCount();
    const int first = std::max(0, rowAt(0));
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    return {std::min(first, rows), std::min(rows, first + viewport()->height() / rowHeight + 2)};
}

// A column's width for its heading, its designed width and the texts of rows first..last-1,
// never less than what it needed before. Only the texts in view are measured: measuring every
// loaded row at every reload was most of a reload's cost. A text whose characters at the
// font's widest could not pass the width already needed is not measured at all.
int Grid::neededWidth(int c, int first, int last) {
    const auto columns = static_cast<std::size_t>(model_->columnCount());
    if (needed_.size() != columns)
        needed_.assign(columns, 0);
    if (headings_.size() != columns)
        headings_.assign(columns, 0);
    int& heading = headings_[static_cast<std::size_t>(c)];
    if (heading == 0)
        heading = horizontalHeader()->sectionSizeHint(c);
    int& needed = needed_[static_cast<std::size_t>(c)];
    needed = std::max({needed, model_->columns()[c].width, heading});
    if (model_->columns()[c].kind == GridColumn::Kind::Check) {
        if (first < last)
            needed = std::max(needed, sizeHintForIndex(model_->index(first, c)).width() + (showGrid() ? 1 : 0));
        return needed;
    }
    // As the item delegate lays a text out: its advance, a focus margin each side, the grid line,
    // and a pixel for the fraction of an advance that the painter rounds up (a monospaced
    // "100.00" that measured exactly the column's width was drawn cut).
    const int margin =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0) + 1;
    const int widest = std::max(1, fontMetrics().maxWidth()) + 1;  // the widest advance rounded down, and up
    for (int r = first; r < last; ++r) {
        const QString text = model_->displayText(r, c);
        if (text.isEmpty() || text.size() * widest + margin <= needed)
            continue;
        needed = std::max(needed, textWidth(text) + margin);
    }
    return needed;
}

int Grid::textWidth(const QString& text) {
    if (const auto it = textWidths_.constFind(text); it != textWidths_.constEnd())
        return *it;
    if (textWidths_.size() > 20000)
        textWidths_.clear();
    const int width = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
    textWidths_.insert(text, width);
    return width;
}

void Grid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // Widths measured in another font or style say nothing of this one: measure again. A form's
    // font reaches its grid as the form is shown, after the first rows were loaded and measured.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        textWidths_.clear();
        headings_.clear();
        needed_.clear();
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        fitColumns();
    }
}

void Grid::fitColumns() {
    // Hidden key and record columns are never measured. A stretched last column is as wide as
    // the grid: the total counts the width it needs, or the grid would widen at every reload.
    const auto [first, last] = rowsInView();
    QHeaderView* header = horizontalHeader();
    int lastShown = -1;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c) && (lastShown < 0 || header->visualIndex(c) > header->visualIndex(lastShown)))
            lastShown = c;
    int total = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int needed = neededWidth(c, first, last);
        if (columnWidth(c) < needed)
            setColumnWidth(c, needed);
        const bool stretched = header->sectionResizeMode(c) == QHeaderView::Stretch ||
                               (c == lastShown && header->stretchLastSection());
        total += stretched ? needed : columnWidth(c);
    }
    // The grid shows every column beside its vertical scroll bar, without a sideways scroll,
    // unless that would pass the width the screen can hold.
    const int wanted = total + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    const QScreen* scr = screen();
    int cap = scr ? scr->availableGeometry().width() * 3 / 4 : wanted;
    if (widthCap_ > 0)
        cap = std::min(cap, widthCap_);
    setMinimumWidth(std::min(wanted, cap));
}

void Grid::widenToRowsInView() {
    const auto [first, last] = rowsInView();
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c)) {
            const int needed = neededWidth(c, first, last);
            if (columnWidth(c) < needed)
                setColumnWidth(c, needed);
        }
}

void Grid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    widenToRowsInView();
}

void Grid::setWidthCap(int pixels) {
    widthCap_ = pixels;
    fitColumns();
}

void Grid::setColumns(std::vector<GridColumn> columns) {
    model_->setColumns(std::move(columns));
    // New columns start from their own needs, not from the widths of the old ones.
    needed_.assign(static_cast<std::size_t>(model_->columnCount()), 0);
    headings_.clear();
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnWidth(c, std::max(model_->columns()[c].width, horizontalHeader()->sectionSizeHint(c)));
    fitColumns();
}

int Grid::activeRow() const {
    const QModelIndex idx = currentIndex();
    if (!idx.isValid() || idx.row() >= model_->rowCount())
        return -1;
    return idx.row();
}

void Grid::setActiveRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // A cursor in a hidden column does not move by the arrow keys: the first shown one.
    for (int c = 0; isColumnHidden(column) && c < model_->columnCount(); ++c)
        if (!isColumnHidden(c))
            column = c;
    const QModelIndex idx = model_->index(row, column);
    setCurrentIndex(idx);
    scrollTo(idx);
    emit activeRowChanged(row);
}

std::string Grid::activeText(const std::string& field) const { return model_->text(activeRow(), field); }
std::int64_t Grid::activeInteger(const std::string& field) const { return model_->integer(activeRow(), field); }
Money Grid::activeMoney(const std::string& field) const { return model_->money(activeRow(), field); }
Date Grid::activeDate(const std::string& field) const { return model_->date(activeRow(), field); }

Grid::Position Grid::position() const {
    const int row = activeRow();
    if (row < 0)
        return {};
    return {model_->line(row), row - rowAt(0) < 0 ? 0 : row - std::max(0, rowAt(0))};
}

bool Grid::restorePosition(const Position& p) {
    const int row = model_->rowOfLine(p.line);
    if (row < 0)
        return false;
    setActiveRow(row);
    const int top = std::max(0, row - p.offset);
    verticalScrollBar()->setValue(top);
    return true;
}

void Grid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The form runs its confirm on Enter (it sees keys first); the grid moves one cell on.
        const QModelIndex idx = currentIndex();
        if (idx.isValid() && idx.column() + 1 < model_->columnCount())
            setCurrentIndex(model_->index(idx.row(), idx.column() + 1));
        event->accept();
        return;
    }
    const int before = activeRow();
    QTableView::keyPressEvent(event);
    if (activeRow() != before)
        emit activeRowChanged(activeRow());
}

}  // namespace tarvi::shell
