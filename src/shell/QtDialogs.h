// The program's Dialogs: Qt message boxes, file and folder choosers, the desktop's viewer.
// The only place of the program that opens QMessageBox / QFileDialog.
#pragma once

#include "common/Dialogs.h"
#include "common/ui/CaptionWidth.h"

namespace tarvi::shell {

using tarvi::CaptionWidth;

class QtDialogs : public Dialogs {
public:
    void message(const std::string& text, BoxIcon icon, const std::string& caption) override;
    bool ask(const std::string& text, bool defaultYes, BoxIcon icon, const std::string& caption) override;
    bool chooseFile(const std::string& title, const std::string& initialFolder,
                    const std::string& extension, std::string& chosen) override;
    bool chooseSaveFile(const std::string& title, const std::string& suggestedPath, const std::string& extension,
                        std::string& chosen) override;
    bool chooseFolder(const std::string& title, const std::string& initialFolder,
                      std::string& chosen) override;
    bool openDocument(const std::string& path) override;
};

}  // namespace tarvi::shell
