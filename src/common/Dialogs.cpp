#include "common/Dialogs.h"

#include <utility>

namespace tarvi {

void ScriptedDialogs::message(const std::string& text, BoxIcon icon, const std::string& caption) {
    shown_.push_back({"message", text, caption, icon, false});
}

bool ScriptedDialogs::ask(const std::string& text, bool defaultYes, BoxIcon icon, const std::string& caption) {
    shown_.push_back({"ask", text, caption, icon, defaultYes});
    if (duringQuestion_)
        std::exchange(duringQuestion_, nullptr)();
    if (answers_.empty())
        return defaultYes;
    bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

bool ScriptedDialogs::chooseFile(const std::string& title, const std::string& initialFolder, const std::string&,
                                 std::string& chosen) {
    shown_.push_back({"file", title, initialFolder, BoxIcon::None, false});
    if (files_.empty()) {
        chosen.clear();
        return false;
    }
    chosen = files_.front();
    files_.pop_front();
    return true;
}

bool ScriptedDialogs::chooseSaveFile(const std::string& title, const std::string& suggestedPath, const std::string&,
                                     std::string& chosen) {
    shown_.push_back({"save", title, suggestedPath, BoxIcon::None, false});
    if (saveFiles_.empty()) {
        chosen.clear();
        return false;
    }
    chosen = saveFiles_.front();
    saveFiles_.pop_front();
    return true;
}

bool ScriptedDialogs::chooseFolder(const std::string& title, const std::string& initialFolder, std::string& chosen) {
    shown_.push_back({"folder", title, initialFolder, BoxIcon::None, false});
    if (folders_.empty()) {
        chosen.clear();
        return false;
    }
    chosen = folders_.front();
    folders_.pop_front();
    return true;
}

bool ScriptedDialogs::openDocument(const std::string& path) {
    shown_.push_back({"open", path, {}, BoxIcon::None, false});
    return true;
}

std::vector<std::string> ScriptedDialogs::texts() const {
    std::vector<std::string> out;
    for (const auto& s : shown_)
        if (s.kind == "message" || s.kind == "ask")
            out.push_back(s.text);
    return out;
}

}  // namespace tarvi
