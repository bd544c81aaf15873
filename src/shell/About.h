// The About forms: WACERCA (the application's own, waiting, in the frame) and WGXABOUT
// (the standard box behind "Gx_about": a plain window outside the frame, not counted).
#pragma once

#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "common/Date.h"
#endif
#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "common/Money.h"
#endif
#include "shell/FormBase.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace tarvi::shell {

class TextBox;

class WACERCA : public FormBase {
    Q_OBJECT
public:
    static constexpr const char* kName = "WACERCA";
    WACERCA();
    static void GXObjDsp();
    void display() override;
    void Gx_Enter_exec() override { display(); }
    Money version() const { return version_; }
    Date updated() const { return updated_; }

protected:
    void gx_Init_all() override;
    void loadPictures() override;
    void startEvent() override;
    bool hasSystemButtons() const override { return false; }

private:
    void openMail(int which);
    Money version_;
    Date updated_;
    TextBox* edtGXVVs_ = nullptr;
    TextBox* edtGXVSistemafecact_ = nullptr;
};

class WGXABOUT : public QDialog {
    Q_OBJECT
public:
    explicit WGXABOUT(QWidget* owner = nullptr);
    // Shows the box (not modal) and returns; the box deletes itself when closed.
    static WGXABOUT* GXObjDsp();
};

}  // namespace tarvi::shell
