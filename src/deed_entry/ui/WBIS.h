// WBIS "Escritura Bis": the deeds the agent recorded in the statements of one year and month
// (every protocol, sequence, bis and annulled one), from which the new-deed editor takes the key
// of a bis deed: the chosen deed's key with its bis counter raised by one.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"

#include <string>

class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class Grid;
}  // namespace tarvi::shell

namespace tarvi::deed_entry {

class WBIS : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WBIS";
    WBIS();

    // Agent, year and month in; the key (protocol, number, year, bis, sequence) in and out: the
    // chosen deed's with bis + 1, or as passed when nothing was chosen. True when a deed was
    // chosen.
    static bool GXObjDsp(std::string& agent, int& year, int& month, std::string& protocol, long& number,
                         int& deedYear, int& bis, int& sequence);

    shell::Grid* grid() const { return ctrS5gs_; }
    // "Selecciona": nothing without a selected row.
    void select();

    // Enter, a double click on a row and the confirm command choose as the button does.
    void Gx_Enter_exec() override { select(); }

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void loadPictures() override;
    void reloadGrids() override;

private:
    std::string agent_;
    int year_ = 0;
    int month_ = 0;
    std::string protocol_;
    long number_ = 0;
    int deedYear_ = 0;
    int bis_ = 0;
    int sequence_ = 0;
    bool chosen_ = false;

    shell::Grid* ctrS5gs_ = nullptr;
    QPushButton* Btn_seleccionar_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* bmp2_ = nullptr;
};

}  // namespace tarvi::deed_entry
