// The rows of a long drop-down list (every taxpayer by name): a text and a number per row,
// held as they are. A standard item model builds an object per row, which for an office's
// tens of thousands of taxpayers was most of opening the form that lists them.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace tarvi::shell {

class ChoiceList : public QAbstractListModel {
public:
    struct Choice {
        QString text;
        int number = 0;
    };

    explicit ChoiceList(std::vector<Choice> choices, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The text as display and edit role, the number as Qt::UserRole.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // An exact search for a number in Qt::UserRole (QComboBox::findData) runs over the numbers
    // themselves; every other search is the standard one.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    std::vector<Choice> choices_;
};

}  // namespace tarvi::shell
