// WPERCIBE "Percibe el Impuesto?": whether the agent perceived an operation's tax and, if not,
// why not, with the liquidation or plan number and year and the amount paid. Reads and writes
// no table: everything travels through its parameters.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Money.h"

#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvi::shell {
class BackgroundPicture;
class NumberBox;
class TextBox;
}  // namespace tarvi::shell

namespace tarvi::operations {

class WPERCIBE : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WPERCIBE";
    WPERCIBE();

    // frAV12Avisa: 1 when the answers were accepted, else 0. Parameters 2 to 6 (perceived,
    // reason, number, year, amount paid) are set only when accepted; frAV18Pdetim, the
    // operation's computed tax, is read and never changed.
    static void GXObjDsp(int& frAV12Avisa, std::string& frAV13Xperci, int& frAV14Xrepu2, long& frAV16Pdetli,
                         int& frAV15Pdetli, Money& frAV17Pdetim, Money& frAV18Pdetim);

    void display() override;
    void GXMoveMnu(int code) override;
    void Gx_Enter_exec() override;

    // The option groups from a value: the matching option, or none for any other value.
    void radGXVRXpercibe(const std::string& value);
    void radGXVRXrepu(int value);

    bool amountError() const { return amountError_ != 0; }

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void readField(QObject* field);
    void choosePerceived();
    void chooseReason();
    void showReasons(bool shown);
    void save();
    void say(const std::string& text);

    std::string percibe_;
    int reason_ = 0;
    long number_ = 0;
    int year_ = 0;
    Money paid_;
    std::string obs_;
    Money computed_;
    int accepted_ = 0;
    int amountError_ = 0;
    bool settingGroups_ = false;

    QGroupBox* PnlradGXVXpercibe_ = nullptr;
    QButtonGroup* percibeGroup_ = nullptr;
    QGroupBox* PnlradGXVXrepu_ = nullptr;
    QButtonGroup* repuGroup_ = nullptr;
    QWidget* Cuad_1_ = nullptr;
    QLabel* Tit1_ = nullptr;
    QLabel* Tit2_ = nullptr;
    QLabel* Tit3_ = nullptr;
    QLabel* Obs_ = nullptr;
    shell::NumberBox* edtGXVPdetliqnro_ = nullptr;
    shell::NumberBox* edtGXVPdetliqano_ = nullptr;
    shell::NumberBox* edtGXVPdetimpdeu_ = nullptr;
    shell::TextBox* edtGXVPdetobs_ = nullptr;
    QPushButton* Grabo_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
    shell::BackgroundPicture* background_ = nullptr;
};

}  // namespace tarvi::operations
