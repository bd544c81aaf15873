#include "shell/GridModel.h"

#include "common/Format.h"

#include <algorithm>

namespace tarvi::shell {

namespace {
// A function-local static, so the table exists on first use, even from another static initializer;
// RegisterColourName adds names or overwrites them in it.
std::map<std::string, QColor>& Colours() {
    static std::map<std::string, QColor> colours = {
        {"BLACK", QColor(0, 0, 0)},       {"WHITE", QColor(255, 255, 255)}, {"WHT0", QColor(255, 255, 255)},
        {"RED", QColor(255, 0, 0)},       {"GREEN", QColor(0, 128, 0)},     {"BLUE", QColor(0, 0, 255)},
        {"YELLOW", QColor(255, 255, 0)},  {"GRAY", QColor(192, 192, 192)},
    };
    return colours;
}
// Returned by reference for any cell out of range, so value() always has something that outlives
// the call.
const GridValue kNone{};
}  // namespace

void RegisterColourName(const std::string& name, const QColor& colour) { Colours()[name] = colour; }

QColor ColourByName(const std::string& name) {
    auto it = Colours().find(name);
    // An unknown name gives an invalid QColor, which data() turns into no colour at all.
    return it != Colours().end() ? it->second : QColor();
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows and sort directions are dropped with the old columns because both are indexed by column
// position.
void GridModel::setColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    rows_.clear();
    nextAscending_.clear();
    endResetModel();
}

int GridModel::columnOf(const std::string& field) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            return static_cast<int>(i);
    return -1;
}

void GridModel::beginReload() {
    beginResetModel();
    reloading_ = true;
    // The old rows are kept aside for appendRowInPlace; the row list takes the storage of the
    // list before, so neither is allocated again.
    std::swap(rows_, replaced_);
    // rows_ now holds the storage that replaced_ had, which is empty once an earlier endReload has
    // cleared it; reused_ starts appendRowInPlace again at the first old row.
    rows_.clear();
    reused_ = 0;
}

void GridModel::appendRow(std::vector<GridValue> values) {
    // Extra values are dropped and missing ones are empty cells (monostate), so every row holds
    // exactly one value per column.
    values.resize(columns_.size());
    Row r;
    r.line = static_cast<int>(rows_.size());
    r.values = std::move(values);
    // During a reload the views wait for the single reset in endReload; otherwise each row is
    // announced as an insertion at the end.
    if (reloading_) {
        rows_.push_back(std::move(r));
    } else {
        const int at = static_cast<int>(rows_.size());
        beginInsertRows({}, at, at);
        rows_.push_back(std::move(r));
        endInsertRows();
    }
}

std::vector<GridValue>& GridModel::appendRowInPlace() {
    Row r;
    // Once the old rows are used up, a fresh empty row is made; its values are then resized to one
    // empty cell per column.
    if (reused_ < replaced_.size())
        r = std::move(replaced_[reused_++]);
    r.line = static_cast<int>(rows_.size());
    r.values.resize(columns_.size());
    // Styles do not carry over from the old row that occupied this slot.
    r.styles.clear();
    rows_.push_back(std::move(r));
    return rows_.back().values;
}

void GridModel::endReload() {
    // Rows not given out again go now; the others left only their emptied shells.
    replaced_.clear();
    reloading_ = false;
    endResetModel();
}

void GridModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

const GridValue& GridModel::value(int row, int column) const {
    // An unknown field reaches here as column -1 through columnOf, so every typed getter returns
    // its empty value for it.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return kNone;
    return rows_[row].values[column];
}

std::string GridModel::text(int row, const std::string& field) const {
    const GridValue& v = value(row, columnOf(field));
    if (auto* s = std::get_if<std::string>(&v))
        return *s;
    // Only a stored string is returned raw, without upper-casing; any other value gives the text
    // the cell shows, for example an integer formatted by its column's picture.
    return displayText(row, columnOf(field)).toStdString();
}

std::int64_t GridModel::integer(int row, const std::string& field) const {
    const GridValue& v = value(row, columnOf(field));
    if (auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    if (auto* m = std::get_if<Money>(&v))
        return m->units();
    // static_cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* d = std::get_if<double>(&v))
        return static_cast<std::int64_t>(*d);
    return 0;
}

Money GridModel::money(int row, const std::string& field) const {
    const GridValue& v = value(row, columnOf(field));
    if (auto* m = std::get_if<Money>(&v))
        return *m;
    // An integer becomes Money through Money::fromUnits, the inverse of the units() that integer()
    // reads.
    if (auto* i = std::get_if<std::int64_t>(&v))
        return Money::fromUnits(*i);
    return Money();
}

Date GridModel::date(int row, const std::string& field) const {
    const GridValue& v = value(row, columnOf(field));
    if (auto* d = std::get_if<Date>(&v))
        return *d;
    return EmptyDate;
}

void GridModel::setValue(int row, int column, GridValue v) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    rows_[row].values[column] = std::move(v);
    emit dataChanged(index(row, column), index(row, column));
}

int GridModel::line(int row) const { return row >= 0 && row < rowCount() ? rows_[row].line : -1; }

int GridModel::rowOfLine(int ln) const {
    // Rows are kept in line order, lines 0..n-1.
    if (ln >= 0 && ln < rowCount() && rows_[ln].line == ln)
        return ln;
    for (int r = 0; r < rowCount(); ++r)
        if (rows_[r].line == ln)
            return r;
    return -1;
}

QString GridModel::displayText(int row, int column) const {
    if (column < 0 || column >= columnCount())
        return {};
    const GridColumn& c = columns_[column];
    const GridValue& v = value(row, column);
    // A check-box column draws its state through CheckStateRole, so it shows no text.
    if (std::holds_alternative<std::monostate>(v) || c.kind == GridColumn::Kind::Check)
        return {};
    if (c.kind == GridColumn::Kind::Coded) {
        // A string is shown as it is; any other type that is not an integer looks up code 0; a
        // code with no entry in codes shows nothing.
        std::int64_t code = 0;
        if (auto* i = std::get_if<std::int64_t>(&v))
            code = *i;
        else if (auto* s = std::get_if<std::string>(&v))
            return QString::fromStdString(*s);
        for (const auto& [k, t] : c.codes)
            if (k == code)
                return t;
        return {};
    }
    if (auto* s = std::get_if<std::string>(&v)) {
        QString t = QString::fromStdString(*s);
        return c.upper ? t.toUpper() : t;
    }
    if (auto* i = std::get_if<std::int64_t>(&v))
        return c.picture.empty() ? QString::number(*i) : QString::fromStdString(FormatPicture(*i, c.picture));
    if (auto* m = std::get_if<Money>(&v))
        return QString::fromStdString(FormatPicture(*m, c.picture.empty() ? "#########0.00;-########0.00" : c.picture));
    if (auto* d = std::get_if<Date>(&v))
        return QString::fromStdString(FormatDateText(*d, "dd/mm/yyyy"));
    if (auto* d = std::get_if<double>(&v))
        return QString::number(*d, 'f', 2);
    return {};
}

QVariant GridModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.row() >= rowCount() || idx.column() >= columnCount())
        return {};
    const int r = idx.row();
    const int c = idx.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(r, c);
    case Qt::TextAlignmentRole: {
        const auto kind = columns_[c].kind;
        const bool number = kind == GridColumn::Kind::Integer || kind == GridColumn::Kind::Money ||
                            kind == GridColumn::Kind::Double;
        // Integer, Money and Double columns are right-aligned; text, dates, coded and check
        // columns are left-aligned.
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case Qt::CheckStateRole: {
        if (columns_[c].kind != GridColumn::Kind::Check)
            return {};
        const auto* i = std::get_if<std::int64_t>(&rows_[r].values[c]);
        // Only an integer 1 is ticked; empty cells, 0, 2 or any other type show an unticked box.
        return QVariant::fromValue((i && *i == 1) ? Qt::Checked : Qt::Unchecked);
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const auto& styles = rows_[r].styles;
        // A row whose styles were never set has an empty styles vector, so every one of its cells
        // takes this -1 branch.
        const int style = static_cast<std::size_t>(c) < styles.size() ? styles[c] : -1;
        if (style < 0)
            return role == Qt::ForegroundRole && columns_[c].fore.isValid() ? QVariant(columns_[c].fore) : QVariant();
        const auto& names = styles_[static_cast<std::size_t>(style)];
        const std::string& name = role == Qt::ForegroundRole ? names.first : names.second;
        const auto own = ownColours_.find(name);
        // This grid's own colours win over the program-wide table. Since ownColours_ is keyed by
        // name alone, a name that is set twice keeps the colour given last, whether it was set as
        // a fore or a back.
        const QColor colour = own != ownColours_.end() ? own->second : ColourByName(name);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::ForegroundRole && orientation == Qt::Horizontal && section >= 0 && section < columnCount() &&
        columns_[section].fore.isValid())
        return columns_[section].fore;
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? columns_[section].heading : QVariant();
    return {};
}

void GridModel::setCellStyle(int row, int column, const std::string& fore, const std::string& back) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    setCellStyle(row, column, styleNumber(fore, back));
}

int GridModel::styleNumber(const std::string& fore, const std::string& back) {
    // Linear search: the same fore and back pair always gets the same number. No method here
    // removes an entry, so numbers stay valid across reloads and clears.
    for (std::size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i].first == fore && styles_[i].second == back)
            return static_cast<int>(i);
    styles_.emplace_back(fore, back);
    return static_cast<int>(styles_.size()) - 1;
}

int GridModel::styleNumber(const std::string& fore, const std::string& back, const QColor& foreColour,
                           const QColor& backColour) {
    ownColours_[fore] = foreColour;
    ownColours_[back] = backColour;
    return styleNumber(fore, back);
}

void GridModel::setCellStyles(int row, const std::vector<int>& columns, int style) {
    // While reloading, the row's styles vector is resized once and filled directly, without a
    // dataChanged per cell; otherwise each cell goes through setCellStyle, which checks it and
    // notifies the views.
    if (reloading_ && row >= 0 && row < rowCount() && style >= 0 && style < static_cast<int>(styles_.size())) {
        auto& styles = rows_[static_cast<std::size_t>(row)].styles;
        styles.resize(columns_.size(), -1);
        for (int c : columns)
            if (c >= 0 && c < columnCount())
                styles[static_cast<std::size_t>(c)] = style;
        return;
    }
    for (int c : columns)
        setCellStyle(row, c, style);
}

void GridModel::setCellStyle(int row, int column, int style) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount() || style < 0 ||
        style >= static_cast<int>(styles_.size()))
        return;
    auto& styles = rows_[row].styles;
    // The vector is created lazily at column count with -1 for every cell, so unstyled cells still
    // read as having no style.
    if (styles.size() != columns_.size())
        styles.resize(columns_.size(), -1);
    styles[column] = style;
    // While a reload runs the views are told once, at its end.
    if (!reloading_)
        emit dataChanged(index(row, column), index(row, column), {Qt::ForegroundRole, Qt::BackgroundRole});
}

Qt::ItemFlags GridModel::flags(const QModelIndex& idx) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(idx);
    if (!idx.isValid() || idx.column() >= columnCount() || !columns_[idx.column()].input)
        return f;
    // An input column is either user-checkable (check box) or editable (any other kind), never
    // both.
    return f | (columns_[idx.column()].kind == GridColumn::Kind::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool GridModel::setData(const QModelIndex& idx, const QVariant& v, int role) {
    if (!idx.isValid() || idx.row() >= rowCount() || idx.column() >= columnCount() || !columns_[idx.column()].input)
        return false;
    const GridColumn& c = columns_[idx.column()];
    if (c.kind == GridColumn::Kind::Check) {
        if (role != Qt::CheckStateRole)
            return false;
        setValue(idx.row(), idx.column(), std::int64_t{v.value<Qt::CheckState>() == Qt::Checked ? 1 : 0});
        return true;
    }
    // Among non-check columns, only Text columns accept an edit; input Integer or Date columns are
    // refused here.
    if (role != Qt::EditRole || c.kind != GridColumn::Kind::Text)
        return false;
    std::string text = v.toString().toStdString();
    // Drops trailing blanks: "ab  " gives "ab". An all-blank text gives npos, and npos + 1 wraps
    // to 0, so the whole text is erased, leaving "".
    text.erase(text.find_last_not_of(' ') + 1);
    setValue(idx.row(), idx.column(), std::move(text));
    return true;
}

void GridModel::setCellStyle(int row, int column, const std::string& fore, const std::string& back,
                             const QColor& foreColour, const QColor& backColour) {
    setCellStyle(row, column, styleNumber(fore, back, foreColour, backColour));
}

void GridModel::setRowStyle(int row, const std::string& fore, const std::string& back) {
    // Every cell goes through the name lookup in styleNumber; setCellStyles with a number avoids
    // repeating it.
    for (int c = 0; c < columnCount(); ++c)
        setCellStyle(row, c, fore, back);
}

std::string GridModel::cellStyle(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const auto& styles = rows_[row].styles;
    const int style = static_cast<std::size_t>(column) < styles.size() ? styles[column] : -1;
    // Concatenated with no separator: fore "RED" and back "WHT0" give "REDWHT0".
    return style < 0 ? std::string() : styles_[static_cast<std::size_t>(style)].first + styles_[static_cast<std::size_t>(style)].second;
}

void GridModel::sortByColumn(int column) {
    if (rows_.empty() || column < 0 || column >= columnCount())
        return;
    auto it = nextAscending_.find(column);
    // The map stores the direction of the next click: absent means ascending. After that click it
    // stores false, so the second click sorts descending.
    const bool ascending = it == nextAscending_.end() ? true : it->second;
    nextAscending_[column] = !ascending;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldLines;
    for (const auto& r : rows_)
        oldLines.push_back(r.line);
    // std::variant compares the alternative index first, so in an ascending sort empty cells come
    // before any value. stable_sort keeps equal cells in their previous display order.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        return ascending ? a.values[column] < b.values[column] : b.values[column] < a.values[column];
    });
    // Persistent indexes follow their rows: remember each old row's new place by its old line.
    std::map<int, int> newRowOfOldLine;
    for (size_t i = 0; i < rows_.size(); ++i)
        newRowOfOldLine[rows_[i].line] = static_cast<int>(i);
    for (const QModelIndex& idx : before) {
        // oldLines maps each old display row to its line. Since lines are unique, newRowOfOldLine
        // gives where that row ended up.
        const int oldLine = oldLines[idx.row()];
        changePersistentIndex(idx, index(newRowOfOldLine[oldLine], idx.column()));
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i].line = static_cast<int>(i);
    emit layoutChanged();
}

bool GridModel::lastSortAscending(int column) const {
    auto it = nextAscending_.find(column);
    // True only when a click has sorted the column ascending, because the stored next direction is
    // then false; it is false for a column never sorted.
    return it != nextAscending_.end() && !it->second;
}

}  // namespace tarvi::shell
