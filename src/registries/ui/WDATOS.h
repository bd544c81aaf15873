// WDATOS "Datos del Agente": the entry form of one perception agent (new or changed).
// Checks some boxes as they are left, checks the whole agent on save, stores it through
// PGRABAMAE and says "Grabado" only when the write really happened.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "shell/Binding.h"
#include "registries/AgentRecord.h"

#include <QPointer>

#include <array>
#include <string>

class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
}  // namespace tarvi::shell

namespace tarvi::registries {

class CuitBox;
class ReadOnlyCombo;

class WDATOS : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WDATOS";
    WDATOS();

    // frAV40Maeage: the agent number (empty for a new agent); frAV34Xdatos: 1 new, 2 modify.
    // Both come back unchanged.
    static void GXObjDsp(std::string& frAV40Maeage, int& frAV34Xdatos);

    void Gx_Enter_exec() override;
    void display() override;
    void GXMoveMnu(int code) override;

    // The save button's routine, run once every box passes (its click asks them); true when the
    // agent was written.
    bool save();
    const AgentRecord& agent() const { return rec_; }
    const std::string& counterpartTitle() const { return title_; }

    static constexpr const char* kReminder =
        "Ingrese Nro Agente según figura en su último Acuse de Recibo de Declaración Jurada!";
    static constexpr const char* kTitleAdscripto = "D a t o s   d e l   A d s c r i p t o";
    static constexpr const char* kTitleTitular = "D a t o s   d e l   T i t u l a r";

protected:
    void gx_Init_all() override;
    void loadCombos() override;
    void loadPictures() override;
    void startEvent() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void readBoxes();
    // The check of a box being left (1-based box number), by Tab or Enter or otherwise.
    void leaveBox(int box, bool byKeys);
    void applyRoleRule();
    // The locality of the postal code; code, name and province stay as they are when none.
    bool lookUpPostalCode();
    void openLocalityPrompt();
    bool runSaveChecks();
    void say(const std::string& text);

    // Parameters and form values.
    std::string frAV40Maeage_;
    int frAV34Xdatos_ = 0;
    AgentRecord rec_;
    std::string locPos_;
    std::string locDes_;
    int locProv_ = 0;
    int postalFound_ = 0;
    std::string title_;
    // Every box bound to its member of the agent or to a form value above.
    shell::Binding<AgentRecord> fields_;

    // Boxes in Tab order.
    shell::TextBox* edtGXVMaeagente_ = nullptr;
    shell::TextBox* edtGXVMaenombre_ = nullptr;
    CuitBox* edtGXVMaecuit_ = nullptr;
    shell::TextBox* edtGXVMaetit_ads_ = nullptr;
    shell::NumberBox* edtGXVMaenroreg_ = nullptr;
    shell::TextBox* edtGXVMaelet_ = nullptr;
    shell::NumberBox* edtGXVMaerec_ = nullptr;
    shell::NumberBox* edtGXVMaereg_ = nullptr;
    shell::DateBox* edtGXVMaefecini_ = nullptr;
    shell::TextBox* edtGXVMaecalle_ = nullptr;
    shell::NumberBox* edtGXVMaepuerta_ = nullptr;
    shell::TextBox* edtGXVMaepiso_ = nullptr;
    shell::TextBox* edtGXVMaedpto_ = nullptr;
    shell::TextBox* edtGXVMaeofic_ = nullptr;
    shell::TextBox* edtGXVLocpos_ = nullptr;
    shell::NumberBox* edtGXVLocprov_ = nullptr;
    ReadOnlyCombo* dynGXVLoccod_ = nullptr;
    shell::TextBox* edtGXVMaetel_ = nullptr;
    shell::TextBox* edtGXVMaemail_ = nullptr;
    shell::TextBox* edtGXVTitulo_ = nullptr;
    shell::TextBox* edtGXVMaetnom_ = nullptr;
    CuitBox* edtGXVMaetcuit_ = nullptr;
    shell::TextBox* edtGXVMaetipo_ = nullptr;
    shell::TextBox* edtGXVMaetagente_ = nullptr;
    shell::NumberBox* edtGXVMaeescnro_ = nullptr;
    shell::NumberBox* edtGXVMaeescano_ = nullptr;
    shell::NumberBox* edtGXVMaebolpago_ = nullptr;
    shell::NumberBox* edtGXVMaeescbnro_ = nullptr;
    shell::NumberBox* edtGXVMaeescbano_ = nullptr;
    shell::NumberBox* edtGXVMaeconsnro_ = nullptr;
    shell::NumberBox* edtGXVMaeconsano_ = nullptr;
    std::array<QWidget*, 31> boxes_{};

    QPushButton* Btn_cancel_ = nullptr;
    QPushButton* gxBtn41_ = nullptr;
    QPushButton* Grabo_ = nullptr;
    QPushButton* Btn_refresh_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::registries
