// A data file, the MDI frame and the program's services for one widget test.
#pragma once

#include "support/TestDatabase.h"
#include "shell/AppEnv.h"
#include "shell/FormBase.h"
#include "shell/Frame.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace tarvi::test {

class ShellTest : public ::testing::Test {
protected:
    ShellTest() : env(tdb.db(), tdb.dialogs(), frame) {
        frame.resize(1000, 700);
        frame.show();
        QApplication::setActiveWindow(&frame);
    }
    ~ShellTest() override {
        for (auto* f : shell::FormBase::allLoaded())
            f->closeForFrame();
        QApplication::processEvents();
    }
    // Runs `body` as soon as the event loop of the form now being entered spins.
    static void Soon(std::function<void()> body) { QTimer::singleShot(0, std::move(body)); }

    TestDatabase tdb;
    shell::Frame frame;
    shell::AppEnv env;
};

}  // namespace tarvi::test
