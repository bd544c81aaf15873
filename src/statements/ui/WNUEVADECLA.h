// WNUEVADECLA "Nueva Declaración": opens the statement of a period for an agent, or a
// rectification of a period that has one. Leaving the month box checks the period (does it
// exist, the next sequence, the due date); the save acts on the outcome of that check and runs
// it first when the year or the month changed after it.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Date.h"

#include <string>

class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class DateBox;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::statements {

inline constexpr const char* kMsgPeriodExists = "Ya existe Periodo!";
inline constexpr const char* kMsgTooManyRectifications = "No puede generar más de 9 Rectificativas!";

class WNUEVADECLA : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WNUEVADECLA";
    WNUEVADECLA();

    // frAV8Maeagen: the agent; comes back unchanged. Returns once the form has closed.
    static void GXObjDsp(std::string& frAV8Maeagen);

    // The period check run on leaving the month box.
    void checkPeriod();
    // The save ("Grabo").
    void save();

    int sequence() const { return decSec_; }
    Date dueDate() const { return decFecVenc_; }

    void Gx_Enter_exec() override;
    void display() override;

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Year and month from their boxes; a change clears the check.
    void readPeriodBoxes();

    std::string agent_;
    std::string agentName_;
    int decAno_ = 0;
    int decMes_ = 0;
    int decSec_ = 0;
    Date decFecVenc_ = EmptyDate;
    int exists_ = 0;
    int found_ = 0;
    bool checked_ = false;  // the flags hold the check of the year and month shown

    shell::TextBox* edtGXA7_ = nullptr;
    shell::TextBox* edtGXA4_ = nullptr;
    shell::NumberBox* edtGXVDecano_ = nullptr;
    shell::NumberBox* edtGXVDecmes_ = nullptr;
    shell::NumberBox* edtGXVDecsec_ = nullptr;
    shell::DateBox* edtGXVVenfecha_ = nullptr;
    QPushButton* Grabo_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::statements
