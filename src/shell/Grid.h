// A list panel's grid: a QTableView over a GridModel, one row selected at a time.
// Double-click or Enter on a row activates it (the form runs Gx_Enter_exec); a heading click
// re-sorts. The form registers it with FormBase::addGrid so refresh, F5 and keep position apply.
#pragma once

#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "shell/GridModel.h"
#endif

#include <QHash>
#include <QTableView>


namespace tarvi::shell {

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(const QString& objectName, QWidget* parent = nullptr);

    GridModel& model() { return *model_; }
    const GridModel& model() const { return *model_; }
    void setColumns(std::vector<GridColumn> columns);
    // The widest the grid asks to be (its columns scroll sideways beyond it); 0 for no cap of
    // the form's own.
    void setWidthCap(int pixels);

    // The active row (-1 when none or the list is empty) and moving it.
    int activeRow() const;
    void setActiveRow(int row);
    // Typed values of the active row (0 / empty / EmptyDate without one).
    std::string activeText(const std::string& field) const;
    std::int64_t activeInteger(const std::string& field) const;
    Money activeMoney(const std::string& field) const;
    Date activeDate(const std::string& field) const;

    // Keep position: the active row's line and its offset from the top of the view.
    struct Position {
        int line = -1;
        int offset = 0;
    };
    Position position() const;
    // Brings the row of that line back to the same offset; false when no such line was loaded.
    bool restorePosition(const Position& position);

signals:
    void rowActivated(int row);
    void activeRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Columns as wide as their heading, their designed width and the texts of the rows in view;
    // the grid as wide as its columns. Widths are kept across reloads unless texts outgrow them.
    void fitColumns();
    // Widens the columns whose texts in view outgrow them (scrolling, a taller grid).
    void widenToRowsInView();
    int neededWidth(int column, int first, int last);
    int textWidth(const QString& text);
    std::pair<int, int> rowsInView() const;
    QString rowKey(int row) const;

    GridModel* model_;
    int widthCap_ = 0;
    std::vector<int> needed_;  // per column: the widest its heading and texts seen so far asked for
    std::vector<int> headings_;       // per column: its heading's width, 0 until measured
    QHash<QString, int> textWidths_;  // texts measured in this grid's font (a reload shows the same)
};

}  // namespace tarvi::shell
