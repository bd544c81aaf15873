/*
 * Creates number boxes and lists at twip positions, keeps labels clear of the boxes beside them,
 * and turns record outcomes into error numbers and messages. LabelsKeptClear caches the form's
 * labels and boxes and sorts them again only when the child count changes. It also caches each
 * label's measured size per caption and font, so apply stays cheap when run at every event.
 */
#include "operations/ui/ParcelFormParts.h"

#include "operations/ui/OperationLooks.h"

#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/ShowDbError.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <climits>
#include <vector>

namespace tarvi::operations {

shell::NumberBox* MakeNumber(QWidget* parent, const char* name, int digits, int decimals,
                             const std::string& picture, int left, int top, int width, bool locked) {
    auto* box = new shell::NumberBox(QString::fromLatin1(name), digits, decimals, picture, parent);
    box->setFont(shell::BoxFont());
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (locked)
        shell::ShowOnly(box);
    // A height of 315 twips is 21 pixels.
    PlaceTwips(box, left, top, width, 315);
    return box;
}

QComboBox* MakeList(QWidget* parent, const char* name, int left, int top, int width) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->setFont(shell::BoxFont());
    PlaceTwips(list, left, top, width, 315);
    return list;
}

namespace {

bool IsBox(const QWidget* w) {
    // Line edits, lists, buttons and item views count as boxes; any other child that is not a
    // label is ignored.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// Vertical overlap is inclusive: rows touching at a single pixel count as the same row.
bool SameRow(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

}  // namespace

void KeepLabelsClear(QWidget* form) { LabelsKeptClear(form).apply(); }

void LabelsKeptClear::sortChildren() {
    labels_.clear();
    boxes_.clear();
    for (QWidget* child : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(child))
            labels_.push_back({label, {}});
        else if (IsBox(child))
            boxes_.push_back(child);
    }
    // children() counts every QObject child, not only widgets, so adding or removing any child
    // triggers a new sort.
    children_ = form_->children().size();
}

QSize LabelsKeptClear::sizeHint(Label& l) {
    const QString text = l.label->text();
    const QFont& font = l.label->font();
    for (const Measure& m : l.measures)
        if (m.text == text && m.font == font)
            return m.size;
    const QSize size = l.label->sizeHint();
    // Each label keeps at most 8 measures, and the oldest is dropped first.
    if (l.measures.size() >= 8)
        l.measures.erase(l.measures.begin());
    l.measures.push_back({text, font, size});
    return size;
}

void LabelsKeptClear::apply() {
    constexpr int kGap = 4;
    constexpr double kSmallest = 6.0;
    if (form_->children().size() != children_)
        sortChildren();
    std::vector<QRect> boxes;  // of the boxes shown
    boxes.reserve(boxes_.size());
    for (QWidget* box : boxes_)
        if (!box->isHidden())
            boxes.push_back(box->geometry());
    for (Label& l : labels_) {
        QLabel* label = l.label;
        if (label->text().isEmpty() || label->wordWrap())
            continue;
        // Its whole text, from where it stands (a label set wider, as a centred title, keeps it).
        const QRect r(label->pos(), QSize(std::max(label->width(), sizeHint(l).width()), label->height()));
        // The nearest box to the right on the same row, and where the room on the left ends.
        int boxLeft = INT_MAX;
        int limit = 0;
        for (const QRect& g : boxes) {
            if (!SameRow(r, g))
                continue;
            // A box starting at or right of the label's left edge counts as to the right. Any
            // other box on the row pushes the left limit out to its right edge plus the gap.
            if (g.left() >= r.left())
                boxLeft = std::min(boxLeft, g.left());
            else
                limit = std::max(limit, g.right() + 1 + kGap);
        }
        const bool hitsRight = boxLeft != INT_MAX && r.right() + kGap >= boxLeft;
        const bool hitsLeft = limit > r.left();
        // A label already where it belongs is left alone: a resize to the same size still
        // walks the parents to mark their opaque regions.
        if (!hitsRight && !hitsLeft) {
            if (label->size() != r.size())
                label->resize(r.size());
            continue;
        }
        if (hitsRight) {
            const int room = boxLeft - kGap - limit;
            QFont font = label->font();
            // The font shrinks in half-point steps down to 6: a 9-point label too wide for its
            // room is tried at 8.5, then 8, and so on until it fits or reaches 6.
            while (sizeHint(l).width() > room && font.pointSizeF() > kSmallest) {
                font.setPointSizeF(font.pointSizeF() - 0.5);
                label->setFont(font);
            }
        }
        if (const QSize size = sizeHint(l); label->size() != size)
            label->resize(size);
        // Against a box, the label ends kGap before it but never left of limit: boxLeft 200, width
        // 120 and limit 50 place it at 76. A label that only overlaps on the left just moves to
        // limit.
        if (const QPoint to(hitsRight ? std::max(limit, boxLeft - kGap - label->width()) : limit, r.top());
            label->pos() != to)
            label->move(to);
    }
}

int ErrorNumberOf(db::RecordOutcome outcome) {
    switch (outcome) {
    case db::RecordOutcome::Done: return 0;
    case db::RecordOutcome::NotFound: return db::kErrNoCurrentRecord;
    case db::RecordOutcome::Duplicate: return db::kErrDuplicateKey;
    case db::RecordOutcome::Locked: return db::kErrLocked;
    case db::RecordOutcome::Changed: return db::kErrChangedByOther;
    case db::RecordOutcome::Failed:
    case db::RecordOutcome::NoAction:
    // These outcomes have no specific data-file error, so they all map to kErrFailed.
    case db::RecordOutcome::Presented: return db::kErrFailed;
    }
    // Reached only for a value outside the listed enumerators.
    return db::kErrFailed;
}

void TellNotWritten(Dialogs& dialogs, db::RecordOutcome outcome, const std::string& engineText) {
    // A presented statement is told as an information message, not as a data-file error.
    if (outcome == db::RecordOutcome::Presented) {
        dialogs.message(db::kMsgStatementPresented, BoxIcon::Information);
        return;
    }
    shell::ShowDbError(dialogs, ErrorNumberOf(outcome), engineText);
}

}  // namespace tarvi::operations
