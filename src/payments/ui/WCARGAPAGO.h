// WCARGAPAGO "Carga Datos del Pago": the payment date, liquidation number and year of a deed's
// advance-payment slip, stored through PGRABAPAGOBOLETA. Shows the amount the payment stores
// (what the slip last printed asked) and the deed's total beside it. A save with a value missing
// (or a negative number or year), or one the data file did not take, says so and stays open; a
// slip printed again (or a deed total changed) elsewhere since the dialog read it shows its new
// amount and is saved again; a deed paid or made "Sin Efecto" elsewhere meanwhile is not paid.
// A recorded print is paid what it asked even when the deed's total moved since the dialog
// read it: stored, and the new total is said.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Keys.h"
#include "payments/Slips.h"
#include "payments/ui/SlipAmountRows.h"

#include <memory>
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
    // The slip as the file has it; a read that failed is said, and false.
    bool readSlip();
    // The save met the slip changed since it was read: made "Sin Efecto", paid, printed again,
    // or the deed's total changed, elsewhere. Says which, and shows the slip as it stands.
    void changedMeanwhile();

    DeedKey deed_;
    long slip_ = 0;
    SlipState state_;

    shell::NumberBox* edtGXVPcabboleta_ = nullptr;
    shell::DateBox* edtGXVPcabbolfpago_ = nullptr;
    shell::NumberBox* edtGXVPcabbolnliq_ = nullptr;
    shell::NumberBox* edtGXVPcabbolaliq_ = nullptr;
    std::unique_ptr<SlipAmountRows> amounts_;  // the amount stored and the deed's total
    QPushButton* Grabo_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::payments
