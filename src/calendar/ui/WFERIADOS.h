// WFERIADOS: the non-working days of FERIADO, filtered by month and year, and the import of
// the non-working-day file. Opened from the application menu; does not wait.
#pragma once

#include "shell/FormBase.h"

class QPushButton;

namespace tarvi::shell {
class Grid;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::calendar {

class WFERIADOS : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WFERIADOS";
    static constexpr const char* kImportCommand = "Id_actualizar";

    WFERIADOS();
    // Shows the panel and returns at once; nothing when it is already open.
    static void GXObjDsp();

    // The import, as its button and the menu item "Actualizar" run it.
    void importHolidays();

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    void beforeLoad() override;
    void reloadGrids() override;
    void display() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::NumberBox* edtGXVXmes_;
    shell::NumberBox* edtGXVXano_;
    shell::Grid* ctrS4gs_;
    shell::NumberBox* edtGXVXson_;
    QPushButton* btnActualizar_;
    QPushButton* btnRefresh_;
    QPushButton* btnCancel_;
    std::string monthFilter_;
    std::string yearFilter_;
    int count_ = 0;
};

}  // namespace tarvi::calendar
