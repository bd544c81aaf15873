// Everything that waits on a person goes through here, so procedures run headless and
// tests answer the questions beforehand.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarvi {

inline constexpr const char* kAppTitle = "TARVI * ORVELDA *";

enum class BoxIcon { None, Information, Warning, Critical, Question };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An OK box. caption empty means the application title.
    virtual void message(const std::string& text, BoxIcon icon = BoxIcon::Information,
                         const std::string& caption = {}) = 0;
    // A Yes/No question; returns true for Yes.
    virtual bool ask(const std::string& text, bool defaultYes = false, BoxIcon icon = BoxIcon::Question,
                     const std::string& caption = {}) = 0;
    // Open-file dialog: title, initial folder, extension of the first filter ("txt").
    // Returns false when the person cancels.
    virtual bool chooseFile(const std::string& title, const std::string& initialFolder,
                            const std::string& extension, std::string& chosen) = 0;
    // Save-file dialog: title, the suggested path, extension of its only filter ("pdf").
    // Returns false when the person cancels.
    virtual bool chooseSaveFile(const std::string& title, const std::string& suggestedPath,
                                const std::string& extension, std::string& chosen) = 0;
    // Folder dialog; false when cancelled.
    virtual bool chooseFolder(const std::string& title, const std::string& initialFolder,
                              std::string& chosen) = 0;
    // Opens a document (the manual, the help file) with the desktop's viewer; false when that failed.
    virtual bool openDocument(const std::string& path) = 0;
};

// What tests use: answers queued beforehand, everything shown recorded.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string kind;  // "message", "ask", "file", "save", "folder", "open"
        std::string text;
        std::string caption;  // for "file" and "folder": the folder the question opens in; "save": the suggestion
        BoxIcon icon = BoxIcon::None;
        bool defaultYes = false;
    };

    void message(const std::string& text, BoxIcon icon, const std::string& caption) override;
    bool ask(const std::string& text, bool defaultYes, BoxIcon icon, const std::string& caption) override;
    bool chooseFile(const std::string& title, const std::string& initialFolder,
                    const std::string& extension, std::string& chosen) override;
    bool chooseSaveFile(const std::string& title, const std::string& suggestedPath, const std::string& extension,
                        std::string& chosen) override;
    bool chooseFolder(const std::string& title, const std::string& initialFolder,
                      std::string& chosen) override;
    bool openDocument(const std::string& path) override;

    // Queue answers; when the queue is empty a question gets its default and a chooser cancels.
    void nextAnswer(bool yes) { answers_.push_back(yes); }
    void nextFile(const std::string& path) { files_.push_back(path); }
    void nextFolder(const std::string& path) { folders_.push_back(path); }
    void nextSaveFile(const std::string& path) { saveFiles_.push_back(path); }
    // Adds a hook called with every box or chooser as it is shown (a test acts there as the person
    // or another workstation would while the box is on screen).
    void onShow(std::function<void(const Shown&)> hook) { onShow_.push_back(std::move(hook)); }

    const std::vector<Shown>& shown() const { return shown_; }
    // The texts of the message boxes and questions, in order.
    std::vector<std::string> texts() const;
    void clear() { shown_.clear(); }

private:
    std::deque<bool> answers_;
    std::deque<std::string> files_;
    std::deque<std::string> folders_;
    std::deque<std::string> saveFiles_;
    std::vector<Shown> shown_;
    std::vector<std::function<void(const Shown&)>> onShow_;
    void record(Shown s);
};

}  // namespace tarvi
