// TLOCALIDAD "Localidad": inserts, updates, deletes or displays one locality, in the mode its
// caller gives. Adds to the transaction pattern the province list, the rule that no two
// localities share a postal code, and the refusal to delete a locality still in use.
#pragma once

#include "shell/TransactionForm.h"

#include <string>

class QComboBox;
class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::registries {

class TLOCALIDAD : public shell::TransactionForm {
    Q_OBJECT
public:
    static constexpr const char* kName = "TLOCALIDAD";
    TLOCALIDAD();

    // frGx_mode: "INS", "UPD", "DLT" or "DSP" (comes back as the mode the form closed in);
    // frAV7Loccod: the locality's code (comes back unchanged).
    static void GXObjDsp(std::string& frGx_mode, int& frAV7Loccod);

    static constexpr const char* kPostalTaken = "Ya existe Código Postal";
    static constexpr const char* kUsedByPadron = "Eliminación inválida, hay información en \"Padron\".";
    static constexpr const char* kUsedByMaestro = "Eliminación inválida, hay información en \"Maestro\".";

protected:
    bool checkRule(int field) override;
    bool referenceChecks() override;
    void transactionStart() override;
    void loadPictures() override;

private:
    shell::NumberBox* edtGXA35_ = nullptr;  // LocCod
    QComboBox* cmbGXA36_ = nullptr;         // LocProv
    shell::TextBox* edtGXA37_ = nullptr;    // LocDes
    shell::TextBox* edtGXA38_ = nullptr;    // LocPos
    QPushButton* confirm_ = nullptr;
    QPushButton* cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::registries
