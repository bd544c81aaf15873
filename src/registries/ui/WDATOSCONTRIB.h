// WDATOSCONTRIB "Datos del Contribuyente": enters, changes or deletes one taxpayer through
// PGRABAPADRON. The CUIT or CUIL check digit is tested when the number box is left and again
// on save, so a type switched after the test cannot store an invalid number; a save refused by
// a check keeps the form open with the user's values.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "shell/Binding.h"
#include "registries/TaxpayerRecords.h"

#include <string>

class QComboBox;
class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
}  // namespace tarvi::shell

namespace tarvi::registries {

class WDATOSCONTRIB : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WDATOSCONTRIB";
    WDATOSCONTRIB();

    // frAV14Padron: the taxpayer number; frAV27Xtipo: 1 new, 2 modify, 3 delete. Both come back
    // unchanged.
    static void GXObjDsp(int& frAV14Padron, int& frAV27Xtipo);

    void Gx_Enter_exec() override;
    void display() override;
    // The save routine, run once every box passes (the button's click and the menu's "Grabar"
    // ask them); true when the taxpayer was written (or deleted).
    bool save();
    const TaxpayerRecord& taxpayer() const { return rec_; }

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadCombos() override;
    void loadPictures() override;
    void startEvent() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readBoxes();
    void leaveNumber();
    // The check digit test of a CUIT or CUIL (a CDI is never tested); a refused number becomes 0.
    bool numberPasses();

    int frAV14Padron_ = 0;
    int frAV27Xtipo_ = 0;
    TaxpayerRecord rec_;
    std::string title_;
    // Every box bound to its member of the taxpayer (the title only shows).
    shell::Binding<TaxpayerRecord> fields_;

    shell::TextBox* edtGXVTitulo_ = nullptr;
    QComboBox* dynGXVMaeagente_ = nullptr;
    shell::TextBox* edtGXVPadronnomcont_ = nullptr;
    QComboBox* cmbGXVPadrontipo_ = nullptr;
    shell::NumberBox* edtGXVPadroncuitcont_ = nullptr;
    QPushButton* Grabo_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::registries
