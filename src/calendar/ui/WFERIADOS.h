// WFERIADOS: the non-working days of FERIADO, filtered by month and year, and the import of
// the non-working-day file. Opened from the application menu; does not wait.
#pragma once

#include "calendar/ui/MonthYearPanel.h"

namespace tarvi::calendar {

class WFERIADOS : public MonthYearPanel {
    Q_OBJECT
public:
    static constexpr const char* kName = "WFERIADOS";

    WFERIADOS();
    // Shows the panel and returns at once; nothing when it is already open.
    static void GXObjDsp();

protected:
    void runImport() override;
    void reloadGrids() override;

private:
    shell::Grid* ctrS4gs_;
};

}  // namespace tarvi::calendar
