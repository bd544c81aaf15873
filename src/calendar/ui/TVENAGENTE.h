// TVENAGENTE: the due date of one period and day group (a VENAGENTE row). The mode follows the
// key: a key with a row is updated, one without is inserted. Only the date can be edited; the
// standard commands also move through the table, pick a key from WGX00J0 and delete the row.
#pragma once

#include "shell/TransactionForm.h"


class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class DateBox;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::calendar {

class TVENAGENTE : public shell::TransactionForm {
    Q_OBJECT
public:
    static constexpr const char* kName = "TVENAGENTE";

    TVENAGENTE();
    // Waits until the form closes; the three keys come back unchanged.
    static void GXObjDsp(int& year, int& month, int& dayGroup);

    void GXMoveMnu(int code) override;

protected:
    void loadPictures() override;

private:
    void selectThroughPrompt();

    shell::NumberBox* edtGXA163_;  // VenAno
    shell::NumberBox* edtGXA164_;  // VenMes
    shell::NumberBox* edtGXA166_;  // VenDia
    shell::DateBox* edtGXA165_;    // VenFecha
    shell::TextBox* edtGXA167_;    // VenDesc
    shell::BackgroundPicture* background_;
    QPushButton* grabo_;
    QPushButton* cancel_;
};

}  // namespace tarvi::calendar
