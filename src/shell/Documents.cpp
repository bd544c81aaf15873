/*
 * Opens a file from the program's own folder in the dialogs' viewer. When the file is missing or
 * the viewer fails, a message names the full path.
 */
#include "shell/Documents.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tarvi::shell {

std::string ProgramFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    // The separator lets a bare file name be appended directly.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir.toStdString();
}

bool OpenProgramDocument(Dialogs& dialogs, const std::string& fileName) {
    const std::string path = ProgramFolder() + fileName;
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        dialogs.message("No se encuentra el archivo " + path);
        return false;
    }
    if (!dialogs.openDocument(path)) {
        dialogs.message("No se pudo abrir el archivo " + path);
        return false;
    }
    return true;
}

}  // namespace tarvi::shell
