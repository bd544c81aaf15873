/*
 * Serves a fixed list of text and number pairs as a flat list model. An exact search for a number,
 * starting at the first row, runs straight over the stored numbers.
 */
#include "shell/ChoiceList.h"

namespace tarvi::shell {

ChoiceList::ChoiceList(std::vector<Choice> choices, QObject* parent)
    : QAbstractListModel(parent), choices_(std::move(choices)) {}

int ChoiceList::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(choices_.size());
}

QVariant ChoiceList::data(const QModelIndex& index, int role) const {
    // A row past the end, or an invalid index, gives an empty variant.
    if (!index.isValid() || index.row() >= static_cast<int>(choices_.size()))
        return {};
    const Choice& c = choices_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return c.text;
    case Qt::UserRole: return c.number;
    default: return {};
    }
}

QModelIndexList ChoiceList::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                  Qt::MatchFlags flags) const {
    const Qt::MatchFlags exact = Qt::MatchExactly | Qt::MatchCaseSensitive;
    // The quick path needs an exactly matching, case-sensitive search (wrap allowed) for an int,
    // starting at top-level row 0. Any other search goes to the standard match.
    const bool byNumber = role == Qt::UserRole && (flags & ~Qt::MatchWrap) == exact &&
                          value.typeId() == QMetaType::Int && start.row() == 0 && !start.parent().isValid();
    if (!byNumber)
        return QAbstractListModel::match(start, role, value, hits, flags);
    QModelIndexList found;
    const int wanted = value.toInt();
    // A negative hits means every match. Otherwise the loop stops once hits are found: with hits
    // 1, numbers {3,7,7} and 7 wanted, only row 1 is returned.
    for (std::size_t r = 0; r < choices_.size() && (hits < 0 || found.size() < hits); ++r)
        if (choices_[r].number == wanted)
            found.push_back(index(static_cast<int>(r)));
    return found;
}

}  // namespace tarvi::shell
