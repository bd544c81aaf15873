// WLOCALIDAD "Localidad": the localities list, for maintenance (mode 0) and as the agent
// editor's locality prompt (any other mode). The four locality values always come back as
// those of the row the list was last on, also when the user cancels.
#pragma once

#include "shell/FormBase.h"

#include <string>

class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class Grid;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::registries {

class WLOCALIDAD : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WLOCALIDAD";
    WLOCALIDAD();

    static void GXObjDsp(std::string& frAV9Locpos, int& frAV11Xforma, int& frAV7Loccod,
                         std::string& frAV8Locdes, int& frAV10Locpro);

    shell::Grid* grid() const { return ctrS14gs_; }
    int count() const { return count_; }

    // The menu's own commands, also run by the buttons.
    void select();
    void newLocality();
    void modifyLocality();

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    void beforeLoad() override;
    void reloadGrids() override;
    void resetRowVariables() override;
    void display() override;

private:
    void readRow();
    void rowToResults();

    // Parameters: the result values, always those of the row the cursor was last on.
    std::string frAV9Locpos_;
    int frAV11Xforma_ = 0;
    int frAV7Loccod_ = 0;
    std::string frAV8Locdes_;
    int frAV10Locpro_ = 0;

    std::string filter_;
    int count_ = 0;
    // Row variables.
    std::string rowPos_;
    std::string rowDes_;
    int rowProv_ = 0;
    int rowCod_ = 0;

    shell::TextBox* edtGXVLocdes2_ = nullptr;
    shell::Grid* ctrS14gs_ = nullptr;
    shell::NumberBox* edtGXVCantidad_ = nullptr;
    QPushButton* Seleci_ = nullptr;
    QPushButton* Btn_nuevo_ = nullptr;
    QPushButton* Btn_modificar_ = nullptr;
    QPushButton* Btn_refresh_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::registries
