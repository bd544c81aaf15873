// WNUEVAOPERA "Nueva Operación": one taxable operation of a deed, computed field by field by the
// PerceptionCalculator and stored as the deed's next operation line. WNUEVAOPERAEXTRA derives
// from it for deeds of another jurisdiction.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "operations/PerceptionCalculator.h"
#include "operations/ui/ParcelFormParts.h"

#include <memory>
#include <string>
#include <unordered_map>

class QComboBox;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QVariant;

namespace tarvi::shell {
class BackgroundPicture;
class DateBox;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::operations {

class WNUEVAOPERA : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WNUEVAOPERA";
    WNUEVAOPERA();

    // The deed key (MaeAgente, PCabEsAno, PCabEsBis, PCabEsNro, PCabEsPro, PCabEsSec), the deed
    // date and a text carried through; all eight come back unchanged.
    static void GXObjDsp(std::string& frAV35Maeage, int& frAV7Pcabesa, int& frAV8Pcabesb, long& frAV6Pcabesn,
                         std::string& frAV5Pcabesp, int& frAV57Pcabes, Date& frAV36Pcabfe,
                         std::string& frAV68Xinmue);

    void display() override;
    void GXMoveMnu(int code) override;
    void Gx_Enter_exec() override;

    // What the panel holds (tests read these).
    const PerceptionCalculator* calculator() const { return calc_.get(); }
    int codeInBox() const { return codeInBox_; }
    virtual PanelVariant variant() const { return PanelVariant::Own; }

protected:
    // Vertical shift in twips of the three bands of the screen (deed key, body, buttons).
    enum class Band { Key, Body, Buttons };
    struct Shifts {
        int key = 0, body = 0, buttons = 0;
    };
    // The other-jurisdiction panel builds its own on the same class.
    WNUEVAOPERA(const char* name, const QString& shortName, const QString& caption, Shifts shifts);
    template <class Panel>
    static void Enter(std::string& agent, int& year, int& bis, long& number, std::string& protocol,
                      int& sequence, Date& deedDate, std::string& carried);

    virtual QStringList protocols() const;
    // The notary of another jurisdiction (nullptr for the agent's own deeds).
    virtual const Notary* notary() const { return nullptr; }
    // Gates before the picker and the code check; false stops them (the event ends there).
    virtual bool pickerAllowed() { return true; }
    virtual bool codeCheckAllowed() { return true; }
    // Reads the box being edited when it is one of the subclass's own.
    virtual bool readOwnBox(QWidget*) { return false; }
    virtual void displayOwn() {}
    // The box the entry starts on.
    virtual QWidget* firstBox() const;
    // Boxes above the code that are filled first (a click there from an untouched code box is
    // no entry of a code).
    virtual bool fillsBeforeTheCode(const QWidget*) const { return false; }

    void gx_Init_all() override;
    void loadCombos() override;
    void loadPictures() override;
    void startEvent() override;
    void onUnload() override;
    bool confirmUserClose() override;
    bool holdsUnsavedWork() const override;
    void activated() override;
    void deactivated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Places a control by its twips on the designed form, in its band.
    void place(QWidget* w, Band band, int left, int top, int width, int height);
    void watch(QWidget* box);
    // Applies an event's effects: layout, values, status text, messages, beep, focus, close.
    void apply(const ScreenEffects& fx);
    void say(const std::string& text);
    const DeedKey& deed() const { return deed_; }
    Date deedDate() const { return deedDate_; }
    PerceptionCalculator& calc() { return *calc_; }
    shell::NumberBox* codeBox() const { return edtGXVOperanro_; }

private:
    void buildScreen(const QString& caption);
    // The box being left: its value read and its rule run.
    void leaveControl(QWidget* box);
    // A click on a list chosen by the user.
    void clickList(QComboBox* list);
    // Whether leaving the code box for `to` leaves the code unchecked: the picker reads it as
    // it stands, and a code box left untouched for the boxes filled first entered no code.
    bool leavesCodeUnchecked(const QWidget* to) const;
    // The box being edited, read before a save or a close.
    void readEditing();
    void codeCheck();
    // Whether parcels the entry saved are stored and would go with a close.
    bool holdsStoredParcels() const;
    void picker();
    // "Grabar", run once every box passes (its click asks them).
    void save();
    // The control of a name, from a table built once (events name many controls each).
    QWidget* control(const std::string& name);
    static int ListValue(const QComboBox* list);
    void setList(QComboBox* list, int value);
    void setListText(QComboBox* list, const std::string& text);
    void chooseData(QComboBox* list, const QVariant& value);

    Shifts shifts_;
    std::unique_ptr<PerceptionCalculator> calc_;
    DeedKey deed_;
    Date deedDate_;
    std::string carried_;
    int codeInBox_ = 0;
    PerceivedAnswer answer_;
    bool settingLists_ = false;
    QWidget* editing_ = nullptr;
    std::unordered_map<std::string, QWidget*> controls_;
    LabelsKeptClear labelsKept_{this};

    QComboBox* cmbGXVPcabespro_ = nullptr;
    shell::NumberBox* edtGXVPcabesnro_ = nullptr;
    shell::NumberBox* edtGXVPcabesano_ = nullptr;
    shell::NumberBox* edtGXVPcabesbis_ = nullptr;
    QPushButton* Btn_bactividad_ = nullptr;
    shell::NumberBox* edtGXVOperanro_ = nullptr;
    shell::TextBox* edtGXVOperadescrip_ = nullptr;
    shell::TextBox* edtGXVOperadescrip2_ = nullptr;
    shell::TextBox* edtGXVOperacalculo_ = nullptr;
    QComboBox* cmbGXVPdetprovin_ = nullptr;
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
    shell::NumberBox* edtGXVPdetalic2_ = nullptr;
    shell::NumberBox* edtGXVXotorga_ = nullptr;
    shell::NumberBox* edtGXVPdetimpcalc_ = nullptr;
    shell::NumberBox* edtGXVPdetimpsel_ = nullptr;
    QPushButton* Grabo_ = nullptr;
    QPushButton* Btn_refresh_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
    QFrame* buttonPanel_ = nullptr;
};

template <class Panel>
void WNUEVAOPERA::Enter(std::string& agent, int& year, int& bis, long& number, std::string& protocol,
                        int& sequence, Date& deedDate, std::string& carried) {
    shell::WaitingEntry<Panel> f;
    if (!f)
        return;
    f->deed_ = DeedKey{agent, protocol, number, year, bis, sequence};
    f->deedDate_ = deedDate;
    f->carried_ = carried;
    f->calc_ = std::make_unique<PerceptionCalculator>(f->ctx(), deedDate, f->variant());
    if (!f.run())
        return;
    // Written back as they came: the panel changes none of them.
    agent = f->deed_.agent;
    protocol = f->deed_.protocol;
    number = f->deed_.number;
    year = f->deed_.year;
    bis = f->deed_.bis;
    sequence = f->deed_.sequence;
    deedDate = f->deedDate_;
    carried = f->carried_;
}

}  // namespace tarvi::operations
