// Another workstation writing on the same data file, in a thread of its own so that it goes on
// while the program waits: it takes the file's write lock, keeps it a while (its import), runs
// its steps at their times meanwhile, and lets go. A step that must act in the program (a click
// the person makes while the program waits, a look at its windows) posts itself there with
// InProgram().
#pragma once

#include "db/Database.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tarvi::test {

// The program's window that says it waits for the data file (shell/FileWait.h); nullptr while
// none was made.
inline QLabel* WaitNoticeWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("EsperaArchivoDatos"))
            return qobject_cast<QLabel*>(w);
    return nullptr;
}
inline bool WaitNoticeShown() {
    const QLabel* w = WaitNoticeWindow();
    return w && w->isVisible();
}

class OtherWorkstation {
public:
    struct Step {
        std::chrono::milliseconds at;  // after the lock was taken
        std::function<void()> run;     // in the other workstation's thread
    };

    // Takes the lock with `how` ("BEGIN IMMEDIATE": a write; "BEGIN EXCLUSIVE": one that keeps
    // readers out too) and returns once it holds it; lets go after `holdFor`.
    OtherWorkstation(std::string path, std::chrono::milliseconds holdFor, std::vector<Step> steps = {},
                     std::string how = "BEGIN IMMEDIATE") {
        std::promise<bool> held;
        auto holding = held.get_future();
        thread_ = std::thread([path = std::move(path), holdFor, steps = std::move(steps), how = std::move(how),
                               held = std::move(held)]() mutable {
            auto opened = db::Database::open(path, db::DatabasePassword(), false);
            if (!opened.db || !opened.db->exec(how)) {
                held.set_value(false);
                return;
            }
            const auto start = std::chrono::steady_clock::now();
            held.set_value(true);
            for (Step& step : steps) {
                std::this_thread::sleep_until(start + step.at);
                step.run();
            }
            std::this_thread::sleep_until(start + holdFor);
            opened.db->exec("ROLLBACK");
        });
        holding_ = holding.get();
        EXPECT_TRUE(holding_) << "the other workstation could not take the file";
    }
    ~OtherWorkstation() { thread_.join(); }
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    bool holding() const { return holding_; }

    // A step that acts in the program's own thread, when its events run.
    static std::function<void()> InProgram(std::function<void()> act) {
        return [act = std::move(act)] { QMetaObject::invokeMethod(QCoreApplication::instance(), act, Qt::QueuedConnection); };
    }

private:
    std::thread thread_;
    bool holding_ = false;
};

}  // namespace tarvi::test
