// WPAGOSADELANTADOS "Pagos Anticipados": the advance-payment slip of one deed. Draws its number
// (PGENERABOLETA) and prints it, reprints it, and opens WCARGAPAGO for the payment data; the
// slip is drawn and printed only until the day before the period's due date. The panel only
// shows the deed: the slip's amount as the data file has it (what the last print asked, or what
// was paid) and the deed's total beside it; its ten parameters come back unchanged.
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
    // The slip the deed holds printed again, until the day before the due date.
    void reprint();
    // The slip as the file has it now; a read that failed is said, and false.
    bool readSlip();

    DeedKey deed_;
    Date due_;
    long slipIn_ = 0;
    Money total_;
    Date paid_;
    long slip_ = 0;
    // What the panel shows and goes by: read from the file at the start and after each print
    // (the deed's parameters stand for it when the file holds no such deed).
    SlipState state_;

    shell::TextBox* edtGXVPcabespro_ = nullptr;
    shell::NumberBox* edtGXVPcabesnro_ = nullptr;
    shell::NumberBox* edtGXVPcabesano_ = nullptr;
    shell::NumberBox* edtGXVPcabesbis_ = nullptr;
    std::unique_ptr<SlipAmountRows> amounts_;  // "Importe" (edtGXVPcabtotalsel) and the deed's total
    QPushButton* Btn_refresh4_ = nullptr;
    QPushButton* Btn_refresh3_ = nullptr;
    QPushButton* Btn_pago_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::payments
