// What the program shows while it waits for the data file another workstation holds (its
// import, a large write, a restore): a small window saying so, centred on the screen. While it
// waits the windows paint, and nothing starts other work under the wait: the person's keys,
// clicks, drags and close boxes are set aside, no timer runs, and the program's work left for
// later (shell/Later.h) waits for the end of the wait.
#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>


namespace tarvi::db {
class Database;
}

namespace tarvi::shell {

// The words of the window while an ordinary read or write waits.
inline constexpr const char* kMsgWaitingForDataFile =
    "Otra estación de trabajo está grabando en el archivo de datos.\n"
    "El aplicativo espera a que termine para continuar.";
// How long a wait goes on before the window says it: the waits of every day are shorter.
inline constexpr std::chrono::milliseconds kWaitNoticeAfter{400};

class NoticeWindow;

// The window ("EsperaArchivoDatos", a QLabel with the application title on its own title line
// and no button of the window system's: it can be neither closed nor minimized); it never takes
// the focus from the form that waits.
class FileWaitWindow {
public:
    FileWaitWindow();
    ~FileWaitWindow();
    FileWaitWindow(const FileWaitWindow&) = delete;
    FileWaitWindow& operator=(const FileWaitWindow&) = delete;

    // Shows it with `text` (or says the new text), centred on the screen.
    void show(const std::string& text);
    // Hides it; a window system that gave it the activation all the same gives it back to the
    // window that had it.
    void hide();
    bool shown() const;

private:
    std::unique_ptr<NoticeWindow> box_;
    QPointer<QWidget> hadActivation_;
};

// Lets the windows paint once while the program waits: the window system's events and those
// posted run; the person's keys, clicks, drags and close boxes that arrive meanwhile are dropped
// (the program's own closes go on); timers, and the work left for later, are held for the end
// of the wait (FileWaitNotice posts that work again when the wait is over).
void PaintWhileWaiting();

// Says a wait on screen, with its own words: once tick() has been called for `after` the window
// shows them with the wait pointer, and each tick from then on lets the windows paint
// (PaintWhileWaiting); end() takes the window and the pointer away and posts the work held
// meanwhile again. A wait shorter than that runs no event at all. It ends with the object.
class WaitOnScreen {
public:
    explicit WaitOnScreen(std::string text, std::chrono::milliseconds after = kWaitNoticeAfter);
    ~WaitOnScreen();
    WaitOnScreen(const WaitOnScreen&) = delete;
    WaitOnScreen& operator=(const WaitOnScreen&) = delete;

    void tick();
    void end();

private:
    std::string text_;
    std::chrono::milliseconds after_;
    FileWaitWindow window_;
    std::chrono::steady_clock::time_point began_;
    bool inWait_ = false;
    bool pointer_ = false;  // the wait pointer is set
};

// Says the connection's waits on screen (WaitOnScreen with kMsgWaitingForDataFile), the windows
// painting between the tries; the window goes when the wait is over.
class FileWaitNotice {
public:
    explicit FileWaitNotice(db::Database& db);
    ~FileWaitNotice();
    FileWaitNotice(const FileWaitNotice&) = delete;
    FileWaitNotice& operator=(const FileWaitNotice&) = delete;

private:
    void waiting();
    void over();

    db::Database& db_;
    WaitOnScreen onScreen_{kMsgWaitingForDataFile};
};

}  // namespace tarvi::shell
