// UTARVI: the main object, the first child form of the frame. Its start shows the version the
// open brought the file to; its buttons open the agents list and the statements panel, and close it.
#pragma once

#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "common/Money.h"
#endif
#include "shell/FormBase.h"

class QLabel;
class QPushButton;

namespace tarvi::shell {

class TextBox;

class UTARVI : public FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "UTARVI";
    UTARVI();
    // Enters the main object; returns once its start has run (does not wait).
    static void GXObjDsp();

    bool GXDspMnu(const QString& id) override;
    void GXMoveMnu(int code) override;
    void Gx_Enter_exec() override { display(); }
    void display() override;
    Money version() const { return version_; }

protected:
    MenuKind menuKind() const override { return MenuKind::Application; }
    std::vector<std::pair<QString, QString>> ownMenuItems() const override;
    void takeOverMenu(bool activation) override;
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    bool hasSystemButtons() const override { return false; }
    bool formKey(QKeyEvent* event) override;

private:
    void readVersion();
    void openAgents();
    void openStatements();
    Money version_;
    bool versionRead_ = true;  // false when SISTEMA could not be read
    TextBox* edtGXVVs_ = nullptr;
    QPushButton* gxBtn4_ = nullptr;
    QPushButton* gxBtn6_ = nullptr;
    QPushButton* gxBtn5_ = nullptr;
    QLabel* bmp2_ = nullptr;
    QLabel* bmp14_ = nullptr;
    QLabel* bmp7_ = nullptr;
    QLabel* bmp11_ = nullptr;
};

}  // namespace tarvi::shell
