// WVISUALIZAOPERA "Visualiza Operación": one stored operation line of a deed, read-only, with
// the nomenclator's description and the rate for the deed date; "Visualiza Inmue" opens the
// operation's parcels. Writes nothing.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "nomenclator/NomenclatorRow.h"
#include "operations/OperationLines.h"

#include <initializer_list>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
class DateBox;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::operations {

class WVISUALIZAOPERA : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WVISUALIZAOPERA";
    WVISUALIZAOPERA();

    // The deed key, the line number (PDetNro) and the deed date; all come back unchanged.
    static void GXObjDsp(std::string& frAV35Maeage, int& frAV7Pcabesa, int& frAV8Pcabesb, long& frAV6Pcabesn,
                         std::string& frAV5Pcabesp, int& frAV53Pcabes, long& frAV50Pdetnr, Date& frAV36Pcabfe);

    void display() override;
    void GXMoveMnu(int code) override;
    void Gx_Enter_exec() override;

    // The rate shown, in per cent.
    Money rateShown() const { return rate_; }

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadCombos() override;
    void loadPictures() override;
    void startEvent() override;

private:
    void buildScreen();
    void parcels();
    void show(std::initializer_list<const char*> names, bool shown);
    void caption(const char* label, const char* text);
    void applyLayout(int code, int type);
    static void setList(QComboBox* list, const QVariant& value);

    DeedKey deed_;
    long lineNumber_ = 0;
    Date deedDate_;
    StoredOperationLine line_;
    nomenclator::NomenclatorRow opera_;
    std::string descrip_;
    std::string calculo_;
    Money rate_;          // per cent
    int type2_ = 0;       // typed in the view only
    Money fixed2_;        // typed in the view only

    QComboBox* cmbGXVPcabespro_ = nullptr;
    shell::NumberBox* edtGXVPcabesnro_ = nullptr;
    shell::NumberBox* edtGXVPcabesano_ = nullptr;
    shell::NumberBox* edtGXVPcabesbis_ = nullptr;
    shell::NumberBox* edtGXVOperanro_ = nullptr;
    shell::TextBox* edtGXVOperadescrip_ = nullptr;
    shell::TextBox* edtGXVOperacalculo_ = nullptr;
    shell::TextBox* edtGXVPdetprovin_ = nullptr;
    shell::DateBox* edtGXVPdetfecinst_ = nullptr;
    QComboBox* cmbGXVPdetsujeto_ = nullptr;
    QComboBox* cmbGXVPdettipexe_ = nullptr;
    shell::NumberBox* edtGXVPdetresnro_ = nullptr;
    shell::NumberBox* edtGXVPdetresano_ = nullptr;
    shell::NumberBox* edtGXVPdetporexe_ = nullptr;
    shell::NumberBox* edtGXVPdetvalfis_ = nullptr;
    shell::NumberBox* edtGXVPdetcantano_ = nullptr;
    QCheckBox* chkGXVPdetmasde_ = nullptr;
    QComboBox* cmbGXVOperatipo2_ = nullptr;
    shell::NumberBox* edtGXVOperaimpfijo2_ = nullptr;
    shell::NumberBox* edtGXVPdetbimp_ = nullptr;
    shell::NumberBox* edtGXVPdetalic_ = nullptr;
    shell::NumberBox* edtGXVXotorga_ = nullptr;
    shell::NumberBox* edtGXVPdetimpcalc_ = nullptr;
    shell::NumberBox* edtGXVPdetimpsel_ = nullptr;
    QPushButton* gxBtn60_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
    QFrame* buttonPanel_ = nullptr;
};

}  // namespace tarvi::operations
