// WPAGOSADELANTADOS "Pagos Anticipados": the advance-payment slip of one deed. Draws its number
// (PGENERABOLETA) and prints it, reprints it, and opens WCARGAPAGO for the payment data; the
// slip is drawn and printed only until the day before the period's due date. The panel only
// shows the deed; its ten parameters come back unchanged.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Keys.h"

#include <string>

class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::payments {

class WPAGOSADELANTADOS : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WPAGOSADELANTADOS";
    WPAGOSADELANTADOS();

    static void GXObjDsp(std::string& frAV8Maeagen, int& frAV9Pcabesa, int& frAV10Pcabes, long& frAV11Pcabes,
                         std::string& frAV12Pcabes, int& frAV18Pcabes, Date& frAV13Decfec, long& frAV15Pcabbo,
                         Money& frAV16Pcabto, Date& frAV17Pcabbo);

    // The events of the buttons and of the commands "Boleta", "Imprimir" and "CargaPago".
    void U11V162();  // draw the slip number and print it
    void U12V162();  // reprint
    void U13V162();  // payment data
    void display() override;
    // The slip number the panel holds: the one passed in, or the one it drew.
    long slipNumber() const { return slip_; }

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;

private:
    DeedKey deed() const;
    // Until the day before the due date; says so when it is later.
    bool periodOpen();
    void print();

    DeedKey deed_;
    Date due_;
    long slipIn_ = 0;
    Money total_;
    Date paid_;
    long slip_ = 0;

    shell::TextBox* edtGXVPcabespro_ = nullptr;
    shell::NumberBox* edtGXVPcabesnro_ = nullptr;
    shell::NumberBox* edtGXVPcabesano_ = nullptr;
    shell::NumberBox* edtGXVPcabesbis_ = nullptr;
    shell::NumberBox* edtGXVPcabtotalsel_ = nullptr;
    QPushButton* Btn_refresh4_ = nullptr;
    QPushButton* Btn_refresh3_ = nullptr;
    QPushButton* Btn_pago_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::payments
