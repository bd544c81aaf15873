// WELIMINAAGENTE "Elimina Agente": shows the agent and a warning; its delete command removes the
// agent with all its data through PBORRAAGENTE. It is the only confirmation asked.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Money.h"

#include <string>

class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
}  // namespace tarvi::shell

namespace tarvi::shell {
class TextBox;
}

namespace tarvi::registries {

class CuitBox;

class WELIMINAAGENTE : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WELIMINAAGENTE";
    WELIMINAAGENTE();

    // The three values are only shown and come back unchanged.
    static void GXObjDsp(std::string& frAV5Maeagen, Money& frAV7Maecuit, std::string& frAV6Maenomb);

    void Gx_Enter_exec() override { display(); }
    void display() override;
    void deleteAgent();

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void loadPictures() override;
    void startEvent() override;

private:
    std::string agent_;
    Money cuit_;
    std::string name_;

    shell::TextBox* edtGXVMaeagente_ = nullptr;
    shell::TextBox* edtGXVMaenombre_ = nullptr;
    CuitBox* edtGXVMaecuit_ = nullptr;
    QPushButton* Btn_borrar_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::registries
