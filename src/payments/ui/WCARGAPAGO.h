// WCARGAPAGO "Carga Datos del Pago": the payment date, liquidation number and year of a deed's
// advance-payment slip, stored through PGRABAPAGOBOLETA. A save with a value missing (or a
// negative number or year), or one the data file did not take, says so and stays open.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Keys.h"

#include <string>

class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class DateBox;
class NumberBox;
}  // namespace tarvi::shell

namespace tarvi::payments {

class WCARGAPAGO : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WCARGAPAGO";
    WCARGAPAGO();

    // The deed in the procedures' order and its slip number; all come back unchanged.
    static void GXObjDsp(std::string& frAV5Maeagen, int& frAV10Pcabes, int& frAV11Pcabes, long& frAV12Pcabes,
                         std::string& frAV13Pcabes, int& frAV15Pcabes, long& frAV7Pcabbol);

    // The save (button "Grabo", command "Grabar"); true when the payment data were stored.
    bool U11V132();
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
    DeedKey deed_;
    long slip_ = 0;

    shell::NumberBox* edtGXVPcabboleta_ = nullptr;
    shell::DateBox* edtGXVPcabbolfpago_ = nullptr;
    shell::NumberBox* edtGXVPcabbolnliq_ = nullptr;
    shell::NumberBox* edtGXVPcabbolaliq_ = nullptr;
    QPushButton* Grabo_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::payments
