// WGENERAR "Presentación de Declaración Jurada": the small panel from which one monthly sworn
// statement is presented, by its submission file or by the printed form. It holds the five
// values it was given and shows none of them.
#pragma once

// The Qt-based header first: moc cannot read <compare> before a Qt header.
#include "shell/FormBase.h"
#include "common/Money.h"

#include <string>

class QPushButton;

namespace tarvi::shell {
class BackgroundPicture;
}

namespace tarvi::presentation {

class WGENERAR : public shell::FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WGENERAR";
    WGENERAR();

    // Waits until the panel closes; the five values come back unchanged. Returns at once when
    // the panel is already open.
    static void GXObjDsp(std::string& frAV8Maeagen, int& frAV5Decano, int& frAV6Decmes, int& frAV7Decsec,
                         Money& frAV9Decmont);

    // File: the submission file; the panel closes once it is written or the folder question
    // was cancelled, and stays open after a failure so the person can try again.
    void U11V152();
    // Print: the printed sworn statement; the panel stays open.
    void U12V152();

protected:
    shell::MenuKind menuKind() const override { return shell::MenuKind::Standard; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    bool ownCommand(const QString& id) override;
    void loadPictures() override;
    void startEvent() override;

private:
    void U13V152();
    void takeFocusBack();

    std::string agent_;
    int year_ = 0;
    int month_ = 0;
    int sequence_ = 0;
    Money amount_;

    shell::BackgroundPicture* bmp2_ = nullptr;
    QPushButton* Btn_refresh4_ = nullptr;
    QPushButton* Btn_refresh3_ = nullptr;
    QPushButton* Btn_cancel_ = nullptr;
};

}  // namespace tarvi::presentation
