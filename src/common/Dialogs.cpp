/*
 * Answers the Dialogs calls without a person: questions and choosers take the next queued answer
 * of their kind, and every box or chooser shown is recorded in order before the registered hooks
 * see it.
 */
#include "common/Dialogs.h"

namespace tarvi {

// The entry is stored before the hooks run, so a hook already finds it in shown(); hooks added
// meanwhile start with the next box.
void ScriptedDialogs::record(Shown s) {
    shown_.push_back(s);
    for (const auto& hook : std::vector(onShow_))  // copies: a hook may show further boxes
        hook(s);
}

void ScriptedDialogs::message(const std::string& text, BoxIcon icon, const std::string& caption) {
    record({"message", text, caption, icon, false});
}

bool ScriptedDialogs::ask(const std::string& text, bool defaultYes, BoxIcon icon, const std::string& caption) {
    record({"ask", text, caption, icon, defaultYes});
    if (answers_.empty())
        return defaultYes;
    // Answers are taken in queue order, whatever the question says.
    bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

bool ScriptedDialogs::chooseFile(const std::string& title, const std::string& initialFolder, const std::string&,
                                 std::string& chosen) {
    // The extension is ignored; the initial folder is recorded as the caption.
    record({"file", title, initialFolder, BoxIcon::None, false});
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
    record({"save", title, suggestedPath, BoxIcon::None, false});
    if (saveFiles_.empty()) {
        chosen.clear();
        return false;
    }
    chosen = saveFiles_.front();
    saveFiles_.pop_front();
    return true;
}

bool ScriptedDialogs::chooseFolder(const std::string& title, const std::string& initialFolder, std::string& chosen) {
    record({"folder", title, initialFolder, BoxIcon::None, false});
    if (folders_.empty()) {
        chosen.clear();
        return false;
    }
    chosen = folders_.front();
    folders_.pop_front();
    return true;
}

bool ScriptedDialogs::openDocument(const std::string& path) {
    // Nothing is opened; the call is only recorded and always succeeds.
    record({"open", path, {}, BoxIcon::None, false});
    return true;
}

std::vector<std::string> ScriptedDialogs::texts() const {
    // Only message and ask entries; chooser and open entries are left out.
    std::vector<std::string> out;
    for (const auto& s : shown_)
        if (s.kind == "message" || s.kind == "ask")
            out.push_back(s.text);
    return out;
}

}  // namespace tarvi
