/*
 * Sets up the program's main frame window with the application title, its icon and an initial 1024
 * by 720 size.
 */
#include "app/MainForm.h"

#include "common/Dialogs.h"
#include "shell/Pictures.h"

namespace tarvi::shell {

MainForm::MainForm(QWidget* parent) : Frame(parent) {
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setWindowIcon(LoadIcon(QStringLiteral("Tesalda.ico")));
    resize(1024, 720);
}

}  // namespace tarvi::shell
