// WPADRON "Padron de Contribuyentes": the taxpayers list, for maintenance (mode 0) and as the
// deed editors' taxpayer picker (any other mode). Gives back the picked number, or the number
// passed in when nothing was picked.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Money.h"

#include <string>

class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class Grid;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::registries {

class WPADRON : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WPADRON";
    WPADRON();

    static void GXObjDsp(int& frAV11Padron, int& frAV12Opc);

    shell::Grid* grid() const { return ctrS6gs_; }
    int count() const { return count_; }

    void newTaxpayer();
    void modifyTaxpayer();
    void deleteTaxpayer();
    void select();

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
    void openEditor(int number, int mode, bool keepPosition);

    int frAV11Padron_ = 0;
    int frAV12Opc_ = 0;
    std::string filter_;
    int count_ = 0;
    int rowNro_ = 0;
    std::string rowNom_;
    Money rowCuit_;
    int rowTipo_ = 0;

    shell::TextBox* edtGXVMaenombre_ = nullptr;
    shell::Grid* ctrS6gs_ = nullptr;
    shell::NumberBox* edtGXVCantidad_ = nullptr;
    QPushButton* Btn_nuevo_ = nullptr;
    QPushButton* Btn_modificar_ = nullptr;
    QPushButton* Btn_eliminar_ = nullptr;
    QPushButton* Btn_seleccionar_ = nullptr;
    QPushButton* Btn_cancelar_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::registries
