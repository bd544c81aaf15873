// WPARTIDAINMOBILIARIA "Partida Inmobiliaria": the parcels of one operation code of a deed
// while the operation is entered, with their count and total. Parcels are added and changed in
// WCARGAPADRONMODIF and deleted one by one; "&Grabar" stores each listed group's own sum and
// hands back the sum of all; "Cancelar", Esc and the close box delete the listed groups after a
// question.
// Only the groups not yet confirmed ("S") are listed, so a new entry never lists, totals or
// cancels a stored operation's parcels.
//
// WPARTIDAINMOBI2 "Visualiza Partida Inmobiliaria" is the same list, read-only, of one stored
// operation line: the groups of its code that line owns and those no line owns (stored before
// groups recorded their line), confirmed or not, and one "Cerrar" button.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "operations/Parcels.h"

#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class Grid;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::operations {

// What one opening of the list did, for the operation entry panel.
struct ParcelListResult {
    bool saved = false;               // closed by "&Grabar"
    std::vector<int> createdGroups;   // groups its editor created
    std::vector<int> takenGroups;     // the groups "&Grabar" stored (their sum is the total)
    std::vector<int> deletedGroups;   // the groups "Cancelar" deleted with their parcels
};

class WPARTIDAINMOBILIARIA : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WPARTIDAINMOBILIARIA";
    WPARTIDAINMOBILIARIA() : WPARTIDAINMOBILIARIA(false) {}

    // Agent, description, code, the deed in DeedKey parameter order, the total (in-out: set by
    // "&Grabar" only) and OperaBaseImp (handed to the editor).
    static void GXObjDsp(std::string& frAV13Maeage, std::string& frAV10Operad, int& frAV9Operanr,
                         int& frAV7Pcabesa, int& frAV8Pcabesb, long& frAV6Pcabesn, std::string& frAV5Pcabesp,
                         int& frAV14Pcabes, Money& frAV17Ppadto, Money& frAV18Operab,
                         ParcelListResult* result = nullptr);

    shell::Grid* grid() const { return ctrS17gs_; }
    int count() const { return count_; }
    Money total() const { return total_; }
    bool readOnly() const { return readOnly_; }

    void add();
    void modify();
    void remove();
    void store();
    void cancel();

    void display() override;

protected:
    explicit WPARTIDAINMOBILIARIA(bool readOnly);
    template <class Form>
    static void Open(std::string& agent, std::string& descrip, int& code, int& ano, int& bis, long& nro,
                     std::string& pro, int& sec, Money* total, Money* baseImp, ParcelListResult* result,
                     long line = 0);

    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadCombos() override;
    void loadPictures() override;
    void beforeLoad() override;
    void reloadGrids() override;
    // The list's one question before the groups it listed go, whichever way it is left:
    // "Cancelar" (which Esc and the close box press) and the menu's "Cerrar".
    bool confirmUserClose() override;

private:
    DeedKey deed() const;
    void reload();
    // "Cancela esta Carga de Datos?": Yes deletes the listed groups with their parcels; true when
    // they are gone and the list may close.
    bool discardListed();

    bool readOnly_;
    std::string agent_;
    std::string descrip_;
    int code_ = 0;
    int ano_ = 0;
    int bis_ = 0;
    long nro_ = 0;
    std::string pro_;
    int sec_ = 0;
    long line_ = 0;  // the view's stored line
    Money totalParam_;
    Money baseImp_;
    int newGroup_ = 0;  // the group new parcels of this opening go to; 0 until the first
    int count_ = 0;
    Money total_;
    std::vector<GroupTotal> listedGroups_;
    bool unread_ = false;  // the last load could not read the list
    ParcelListResult result_;

    QComboBox* cmbGXVPcabespro_ = nullptr;
    shell::NumberBox* edtGXVPcabesnro_ = nullptr;
    shell::NumberBox* edtGXVPcabesano_ = nullptr;
    shell::NumberBox* edtGXVPcabesbis_ = nullptr;
    shell::NumberBox* edtGXVOperanro_ = nullptr;
    shell::TextBox* edtGXVOperadescrip2_ = nullptr;
    shell::Grid* ctrS17gs_ = nullptr;
    shell::NumberBox* edtGXVXson_ = nullptr;
    shell::NumberBox* edtGXVXtotal_ = nullptr;
    QPushButton* gxBtn39_ = nullptr;
    QPushButton* gxBtn40_ = nullptr;
    QPushButton* gxBtn41_ = nullptr;
    QPushButton* gxBtn44_ = nullptr;
    QPushButton* gxBtn47_ = nullptr;
    QPushButton* gxBtn42_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

// The read-only view of a saved operation's parcels.
class WPARTIDAINMOBI2 : public WPARTIDAINMOBILIARIA {
    Q_OBJECT
public:
    static constexpr const char* kName = "WPARTIDAINMOBI2";
    WPARTIDAINMOBI2() : WPARTIDAINMOBILIARIA(true) {}

    // Agent, description, code, the deed and the stored line (PDetNro) whose parcels are shown;
    // all come back unchanged.
    static void GXObjDsp(std::string& frAV13Maeage, std::string& frAV10Operad, int& frAV9Operanr,
                         int& frAV7Pcabesa, int& frAV8Pcabesb, long& frAV6Pcabesn, std::string& frAV5Pcabesp,
                         int& frAV14Pcabes, long& frAV50Pdetnr);
};

}  // namespace tarvi::operations
