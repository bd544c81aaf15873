// WVENCIMIENTOS: the due dates of VENAGENTE as they apply to each agent. The agents grid picks
// the day group; the due-dates grid lists that group's periods, filtered by month and year.
// Every opening first rewrites the agents' day groups. Opened from the application menu;
// does not wait.
#pragma once

#include "calendar/ui/MonthYearPanel.h"

namespace tarvi::calendar {

class WVENCIMIENTOS : public MonthYearPanel {
    Q_OBJECT
public:
    static constexpr const char* kName = "WVENCIMIENTOS";
    static constexpr const char* kModifyCommand = "Id_modificar";

    WVENCIMIENTOS();
    // Shows the panel and returns at once; nothing when it is already open.
    static void GXObjDsp();

    // The change of the selected due date ("Modificar"); nothing on an empty list.
    void modifyDueDate();

    int dayGroup() const { return dayGroup_; }

protected:
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    void runImport() override;
    void reloadGrids() override;

private:
    void reloadAgents();
    void reloadDueDates();
    void agentRowChanged();

    shell::Grid* ctrS23gs_;
    shell::Grid* ctrS8gs_;
    QPushButton* btnModificar_;
    int dayGroup_ = 0;
    bool reloadingAgents_ = false;
};

}  // namespace tarvi::calendar
