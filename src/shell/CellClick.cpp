/*
 * OnCellClick puts a filter on a grid's viewport. When the left button is released over a cell the
 * caller's predicate accepts, that cell becomes current. Then, if the form's boxes are settled,
 * the caller's action runs as a form event. The filter object is the grid's child, so it goes when
 * the grid goes. The form is held by QPointer, so once the form is gone every release passes
 * through untouched.
 */
#include "shell/FormBase.h"
#include "shell/Grid.h"

#include <QMouseEvent>
#include <QPointer>

#include <utility>

namespace tarvi::shell {

namespace {

// Watches the releases on a grid's cells for OnCellClick.
class CellClick : public QObject {
public:
    CellClick(FormBase* form, Grid* grid, std::function<bool(const QModelIndex&)> acts,
              std::function<void(const QModelIndex&)> act)
        : QObject(grid), form_(form), grid_(grid), acts_(std::move(acts)), act_(std::move(act)) {
        // An item view gets its mouse events on its viewport, not on the grid itself, so the
        // filter watches the viewport.
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Other events, or a form that is gone or unloaded, let the release through to the grid's
        // own handling.
        if (event->type() != QEvent::MouseButtonRelease || !form_ || form_->isUnloaded() ||
            watched != grid_->viewport())
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !index.isValid() || !acts_(index))
            return false;
        grid_->setCurrentIndex(index);
        // What the boxes hold is read before anything is stored, as for a button's click.
        if (form_->boxesSettled())
            form_->runEvent([this, index] { act_(index); });
        // The release is consumed even when a box refused to settle, so the grid never acts on it
        // on its own.
        return true;
    }

private:
    QPointer<FormBase> form_;
    Grid* grid_;
    std::function<bool(const QModelIndex&)> acts_;
    std::function<void(const QModelIndex&)> act_;
};

}  // namespace

void OnCellClick(FormBase* form, Grid* grid, std::function<bool(const QModelIndex&)> acts,
                 std::function<void(const QModelIndex&)> act) {
    new CellClick(form, grid, std::move(acts), std::move(act));
}

}  // namespace tarvi::shell
