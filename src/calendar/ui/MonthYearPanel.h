// The twin work panels of the due dates and of the non-working days: a month and a year filter
// under "Filtrar por", the count of the rows listed ("Cantidad"), and the import, refresh and
// cancel buttons, the import also under "Actualizar" in the menu. A panel adds its grids, lays
// the pieces out, and gives its import procedure.
#pragma once

#include "shell/FormBase.h"

class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tarvi::shell {
class BackgroundPicture;
class Grid;
class NumberBox;
}  // namespace tarvi::shell

namespace tarvi::calendar {

class MonthYearPanel : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kImportCommand = "Id_actualizar";

    // The import, as its button and "Actualizar" run it; the lists then reload from their
    // first rows.
    void importFile();

protected:
    MonthYearPanel(const char* name, const QString& shortName, const QString& caption,
                   QString importTooltip);

    // The import procedure itself.
    virtual void runImport() = 0;

    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    void display() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The filters as numbers; 0 (an empty box) lists every month or year.
    int monthFilter() const;
    int yearFilter() const;
    // The count of the rows listed, shown at once.
    void setCount(int count);
    // A list whose taking the focus applies a filter changed meanwhile.
    void watchGrid(shell::Grid* grid);

    // The pieces, for the panel's own layout.
    QGroupBox* filtersBox() const { return filters_; }
    QHBoxLayout* countRow() const { return countRow_; }
    // The panel's buttons one under the other: `first` (the panel's own), then the standard three.
    QVBoxLayout* buttonColumn(const std::vector<QPushButton*>& first = {}) const;
    // Tab and Enter walk the panel as it is read: `leading` (a list above the filters), the
    // month and the year, the `lists` they filter, then the buttons as buttonColumn stacks them.
    void orderTabs(const std::vector<QWidget*>& leading, const std::vector<QWidget*>& lists,
                   const std::vector<QPushButton*>& first = {});

private:
    shell::NumberBox* edtGXVXmes_;
    shell::NumberBox* edtGXVXano_;
    shell::NumberBox* edtGXVXson_;
    QGroupBox* filters_;
    QHBoxLayout* countRow_;
    QPushButton* btnActualizar_;
    QPushButton* btnRefresh_;
    QPushButton* btnCancel_;
    shell::BackgroundPicture* background_;
    QString importTooltip_;
    std::vector<shell::Grid*> watched_;
    std::string monthText_;
    std::string yearText_;
    int count_ = 0;
};

}  // namespace tarvi::calendar
