// WCARGAPADRONMODIF "Carga Padron Modif": enters ("INS") or changes ("UPD") one parcel of a
// real-estate operation, computes its reference valuation (VIR) and final base, and stores it
// through PGRABADATOSPADRON. The save computes VIR and base again from the values on screen, so
// a share or type changed after the valuation box was left never stores a stale base. Only a
// save changes the group and parcel numbers handed back; "Cerrar" and Esc write nothing.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "common/EditMode.h"
#include "shell/FormBase.h"
#include "shell/Binding.h"
#include "operations/Parcels.h"

#include <string>

class QComboBox;
class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
}  // namespace tarvi::shell

namespace tarvi::operations {

class WCARGAPADRONMODIF : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WCARGAPADRONMODIF";
    WCARGAPADRONMODIF();

    // The deed in DeedKey parameter order, the group and parcel (in-out), "INS"/"UPD", the
    // operation's base per cent (shown only) and code. `groupCreated` (optional) tells whether
    // the save created the group.
    static void GXObjDsp(std::string& frAV16Maeage, int& frAV17Pcabes, int& frAV18Pcabes, long& frAV19Pcabes,
                         std::string& frAV20Pcabes, int& frAV21Pcabes, int& frAV22Ppadnr, int& frAV25Ppadli,
                         std::string& frAV24Opc, Money& frAV28Operab, int& frAV30Operan,
                         bool* groupCreated = nullptr);

    void display() override;
    void Gx_Enter_exec() override;
    // "&Grabar": true when the parcel was stored and the form closes.
    bool save();
    const ParcelValues& values() const { return v_; }

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadCombos() override;
    void loadPictures() override;
    void startEvent() override;
    bool enterConfirms() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readBoxes();
    void leaveCertificate();
    void leaveShare();
    void leaveType();
    void leaveFiscalValuation();
    void leavePrice();
    // The VIR from type, valuation and share once they give one, and the base from VIR and price.
    void revalue();
    DeedKey deed() const;

    std::string agent_;
    int ano_ = 0;
    int bis_ = 0;
    long nro_ = 0;
    std::string pro_;
    int sec_ = 0;
    int group_ = 0;
    int line_ = 0;
    EditMode mode_ = EditMode::None;
    Money baseImp_;
    int operaNro_ = 0;
    bool groupCreated_ = false;
    ParcelValues v_;
    // Every box bound to its value of the parcel (the operation's base per cent only shows).
    shell::Binding<ParcelValues> fields_;

    shell::NumberBox* edtGXVOperabaseimp_ = nullptr;
    QComboBox* cmbGXVPpadpadlet_ = nullptr;
    shell::NumberBox* edtGXVPpadpadreg_ = nullptr;
    shell::NumberBox* edtGXVPpadpadpad_ = nullptr;
    shell::NumberBox* edtGXVPpadpadph_ = nullptr;
    shell::NumberBox* edtGXVPpadcert_ = nullptr;
    shell::DateBox* edtGXVPpadfecreg_ = nullptr;
    shell::NumberBox* edtGXVPpadparteind_ = nullptr;
    QComboBox* cmbGXVPpadtinmue_ = nullptr;
    shell::NumberBox* edtGXVPpadvalfis_ = nullptr;
    shell::NumberBox* edtGXVPpadvir_ = nullptr;
    shell::NumberBox* edtGXVPpadpreccon_ = nullptr;
    shell::NumberBox* edtGXVPpadimporte_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    QPushButton* gxBtn28_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::operations
