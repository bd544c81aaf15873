// WGX00J0: the key prompt of the due-date table. Lists VENAGENTE under five filters and gives
// back the key (year, month, day group) of the row chosen, or 0, 0, 0 when closed without one.
// The year, month and day-group filters are lower bounds: the year only sets where the walk in
// key order starts, the month and group must be at least the filter's.
#pragma once

#include "shell/FormBase.h"

class QPushButton;

namespace tarvi::shell {
class DateBox;
class Grid;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::calendar {

class WGX00J0 : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WGX00J0";

    WGX00J0();
    // Waits until the form closes. The values passed in are not read.
    static void GXObjDsp(int& year, int& month, int& dayGroup);

    // "Confirmar": applies changed filters, then takes the focused row and closes.
    void confirmChoice();
    // Double click and "Confir&mar": the focused row as the list stands.
    void Gx_Enter_exec() override;

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    bool enterConfirms() const override { return false; }
    QString iconName() const override { return {}; }
    void gx_Init_all() override;
    void reloadGrids() override;
    void resetRowVariables() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseFocusedRow();

    shell::NumberBox* edtGXVC163_;
    shell::NumberBox* edtGXVC164_;
    shell::NumberBox* edtGXVC166_;
    shell::DateBox* edtGXVC165_;
    shell::TextBox* edtGXVC167_;
    shell::Grid* ctrS16gs_;
    QPushButton* btnConfirmar_;
    QPushButton* btnCerrar_;
    QPushButton* btnRenovar_;
    QPushButton* btnAyuda_;
    std::string yearFilter_;
    std::string monthFilter_;
    std::string groupFilter_;
    std::string dateFilter_;
    std::string descFilter_;
    int loads_ = 0;
    // The chosen key, written back to the caller.
    int year_ = 0;
    int month_ = 0;
    int dayGroup_ = 0;
};

}  // namespace tarvi::calendar
