// WAGENTES "Agentes de Percepción": the agents list. Opens the agent editor for a new or the
// selected agent, the deletion form, and the statements panel of the selected agent. It does
// not wait: it stays open beside the main object.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Money.h"

#include <string>

class QPushButton;
class QVBoxLayout;

namespace tarvi::shell {
class BackgroundPicture;
class Grid;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::registries {

class WAGENTES : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WAGENTES";
    WAGENTES();

    // Shows the list and returns at once; nothing when it is already open.
    static void GXObjDsp();

    shell::Grid* grid() const { return ctrS15gs_; }
    int count() const { return count_; }

    void newAgent();
    void modifyAgent();
    void deleteAgent();
    void workWithStatements();

protected:
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    void beforeLoad() override;
    void reloadGrids() override;
    void resetRowVariables() override;
    void display() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool readRow();
    // The grid asks for no more width than the form leaves it beside the buttons.
    void keepGridInItsArea();

    std::string filter_;
    int count_ = 0;
    std::string rowAgente_;
    std::string rowNombre_;
    Money rowCuit_;
    std::string rowTitAds_;
    // The statements panel returns without a reload: the row is only drawn again.
    bool keepListOnce_ = false;

    shell::TextBox* edtGXVMaenombre_ = nullptr;
    shell::Grid* ctrS15gs_ = nullptr;
    shell::NumberBox* edtGXVCantidad_ = nullptr;
    QPushButton* Btn_nuevo_ = nullptr;
    QPushButton* Btn_modificar_ = nullptr;
    QPushButton* Btn_eliminar_ = nullptr;
    QPushButton* Btn_trabajar_ = nullptr;
    QPushButton* Btn_actualizar_ = nullptr;
    QPushButton* Btn_cancelar_ = nullptr;
    QVBoxLayout* buttonColumn_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::registries
