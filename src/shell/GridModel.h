// The rows of a list panel's grid, held in memory as typed values (the working table of the
// grid): each row carries its "GX SF LINE" (display position), one value per column and, per
// cell, a named fore/back colour style. Heading clicks re-sort by renumbering the lines.
//
//   grid->setColumns({{"PadronNro", "Número", GridColumn::Kind::Integer, "#####0"},
//                     {"PadronNom", "Nombre"},
//                     {"PadronFec", "Fecha", GridColumn::Kind::Date}});
//   auto& m = grid->model();
//   m.beginReload();
//   for (...) { if (!filter.matches(name)) continue; m.appendRow({Value(n), Value(name), Value(date)}); }
//   m.endReload();
//   m.setCellStyle(row, col, "RED", "WHT0");   // names registered with RegisterColourName
#pragma once

#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "common/Date.h"
#endif
#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "common/Money.h"
#endif

#include <QAbstractTableModel>
#include <QColor>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace tarvi::shell {

// A typed cell: nothing, a whole number, money, a date, a text or a floating number.
using GridValue = std::variant<std::monostate, std::int64_t, Money, Date, std::string, double>;

struct GridColumn {
    enum class Kind { Text, Integer, Money, Date, Double, Coded, Check };
    GridColumn() = default;
    GridColumn(std::string fieldName, QString headingText, Kind columnKind = Kind::Text,
               std::string displayPicture = {}, int widthPixels = 0)
        : field(std::move(fieldName)), heading(std::move(headingText)), kind(columnKind),
          picture(std::move(displayPicture)), width(widthPixels) {}
    // A coded column: the texts shown for its codes.
    GridColumn& withCodes(std::vector<std::pair<std::int64_t, QString>> codeTexts) {
        kind = Kind::Coded;
        codes = std::move(codeTexts);
        return *this;
    }
    GridColumn& upperCase() {
        upper = true;
        return *this;
    }
    // A check-box column: ticked when the value is 1, clear for any other value.
    GridColumn& checkBox() {
        kind = Kind::Check;
        return *this;
    }
    // The column takes input into the grid's rows only (never into the data file).
    GridColumn& takesInput() {
        input = true;
        return *this;
    }
    // Heading and cells drawn in this fore colour.
    GridColumn& drawnIn(const QColor& colour) {
        fore = colour;
        return *this;
    }
    std::string field;          // the base field it shows (also its key for lookups)
    QString heading;
    Kind kind = Kind::Text;
    std::string picture;        // display picture of numbers ("#####0", "######0.00;-#####0.00")
    int width = 0;              // pixels; 0 leaves the default
    std::vector<std::pair<std::int64_t, QString>> codes;  // Coded: code -> text shown
    bool upper = false;         // text shown upper-cased
    bool input = false;         // editable in the grid (text trimmed; a check box as 1 / 0)
    QColor fore;                // heading and cell colour; invalid for the default
};

// Colour names used by the cell styles ("RED", "WHT0"...). A few common ones are predefined.
void RegisterColourName(const std::string& name, const QColor& colour);
QColor ColourByName(const std::string& name);

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    int columnOf(const std::string& field) const;  // -1 when absent

    // Reload: empties the rows, then rows are appended with lines 0, 1, 2...
    void beginReload();
    void appendRow(std::vector<GridValue> values);
    // The next row of a reload, for the caller to set every value of in place: it holds the
    // values of a row the reload replaces (one per column), so a list loaded again reuses the
    // memory of its rows instead of freeing it and asking for it again. Only between
    // beginReload() and endReload().
    std::vector<GridValue>& appendRowInPlace();
    void endReload();
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Input of the columns that take it: a text without trailing blanks, a check box as 1 / 0.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Typed access by row (display order) and column.
    const GridValue& value(int row, int column) const;
    std::string text(int row, const std::string& field) const;
    std::int64_t integer(int row, const std::string& field) const;
    Money money(int row, const std::string& field) const;
    Date date(int row, const std::string& field) const;
    void setValue(int row, int column, GridValue value);
    // The row's "GX SF LINE"; rows are always kept in line order.
    int line(int row) const;
    int rowOfLine(int line) const;  // -1 when absent
    // The text a cell shows (picture, date, code text).
    QString displayText(int row, int column) const;

    // Named cell styles: the last one set on a cell is shown. Set between beginReload() and
    // endReload(), they reach the views with the reload.
    void setCellStyle(int row, int column, const std::string& fore, const std::string& back);
    void setRowStyle(int row, const std::string& fore, const std::string& back);
    // The same with the style's own colours: the grid keeps them under the two names, so a
    // name means that colour in this grid whatever the program-wide table says.
    void setCellStyle(int row, int column, const std::string& fore, const std::string& back,
                      const QColor& foreColour, const QColor& backColour);
    // A style's number (its own colours kept as above), for a form that sets it on many cells:
    // setting it by number looks no name up.
    int styleNumber(const std::string& fore, const std::string& back, const QColor& foreColour,
                    const QColor& backColour);
    void setCellStyle(int row, int column, int style);
    void setCellStyles(int row, const std::vector<int>& columns, int style);
    std::string cellStyle(int row, int column) const;  // fore + back names, empty for none

    // Heading click: ascending on the first click of a column, then descending, alternating;
    // each column keeps its own direction. Nothing on an empty grid.
    void sortByColumn(int column);
    bool lastSortAscending(int column) const;

private:
    struct Row {
        int line = 0;
        std::vector<GridValue> values;
        std::vector<int> styles;  // per cell, once one is set: a number in styles_, -1 for none
    };
    std::vector<GridColumn> columns_;
    std::vector<Row> rows_;
    std::vector<Row> replaced_;  // during a reload: the rows it replaces, given out again in order
    std::size_t reused_ = 0;     // how many of them were
    std::map<int, bool> nextAscending_;
    std::map<std::string, QColor> ownColours_;  // colours of this grid's styles, by name
    std::vector<std::pair<std::string, std::string>> styles_;  // fore and back names, by number
    int styleNumber(const std::string& fore, const std::string& back);
    bool reloading_ = false;
};

}  // namespace tarvi::shell
