// WVENCIMIENTOS: the due dates of VENAGENTE as they apply to each agent. The agents grid picks
// the day group; the due-dates grid lists that group's periods, filtered by month and year.
// Every opening first rewrites the agents' day groups. Opened from the application menu;
// does not wait.
#pragma once

#include "shell/FormBase.h"

class QPushButton;

namespace tarvi::shell {
class Grid;
class NumberBox;
}  // namespace tarvi::shell

namespace tarvi::calendar {

class WVENCIMIENTOS : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WVENCIMIENTOS";
    static constexpr const char* kImportCommand = "Id_actualizar";
    static constexpr const char* kModifyCommand = "Id_modificar";

    WVENCIMIENTOS();
    // Shows the panel and returns at once; nothing when it is already open.
    static void GXObjDsp();

    // The import ("Actualizar") and the change of the selected due date ("Modificar").
    void importDueDates();
    void modifyDueDate();

    int dayGroup() const { return dayGroup_; }

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    void reloadGrids() override;
    void display() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadAgents();
    void reloadDueDates();
    void agentRowChanged();

    shell::Grid* ctrS23gs_;
    shell::NumberBox* edtGXVXmes_;
    shell::NumberBox* edtGXVXano_;
    shell::Grid* ctrS8gs_;
    shell::NumberBox* edtGXVXson_;
    QPushButton* btnModificar_;
    QPushButton* btnActualizar_;
    QPushButton* btnRefresh_;
    QPushButton* btnCancel_;
    std::string monthFilter_;
    std::string yearFilter_;
    int dayGroup_ = 0;
    int count_ = 0;
    bool reloadingAgents_ = false;
};

}  // namespace tarvi::calendar
