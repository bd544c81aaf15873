#include "shell/Grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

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

void Grid::fitColumns() {
    // Each column is at least as wide as its heading and its widest loaded cell in this
    // platform's fonts (the view measures up to its resize precision of rows). Hidden key and
    // record columns are skipped: measuring their cells on every reload was most of a reload's
    // cost. The total adds the widths the columns need, not the ones shown: a stretched last
    // column is as wide as the grid, and counting it would widen the grid at every reload.
    int total = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int designed = model_->columns()[c].width;
        const int needed = std::max(horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c));
        const int width = std::max(designed, needed);
        setColumnWidth(c, width);
        total += width;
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

void Grid::setWidthCap(int pixels) {
    widthCap_ = pixels;
    fitColumns();
}

void Grid::setColumns(std::vector<GridColumn> columns) {
    model_->setColumns(std::move(columns));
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
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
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
