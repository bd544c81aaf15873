#include "shell/Grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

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
        const int line = model_->line(activeRow());
        model_->sortByColumn(column);
        if (line >= 0)
            setActiveRow(activeRow());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& idx) {
        emit rowActivated(idx.row());
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (model_->rowCount() > 0)
            setActiveRow(0);
    });
}

void Grid::setColumns(std::vector<GridColumn> columns) {
    model_->setColumns(std::move(columns));
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->columns()[c].width > 0)
            setColumnWidth(c, model_->columns()[c].width);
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
