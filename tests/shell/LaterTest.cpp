// Work left for later that comes due during a wait is held and posted again when the wait is
// over, in its order, each piece as long as what it belongs to still lives.
#include "shell/Later.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarvi::shell {
namespace {

TEST(Later, WorkHeldDuringAWaitRunsAfterItWhileItsContextLives) {
    std::vector<std::string> ran;
    auto lives = std::make_unique<QObject>();
    auto goes = std::make_unique<QObject>();
    {
        const LaterHeld held;
        Later(lives.get(), [&] { ran.push_back("su ventana sigue"); });
        Later(goes.get(), [&] { ran.push_back("su ventana se cerró"); });
        Later(nullptr, [&] { ran.push_back("del aplicativo"); });
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran.empty()) << "nothing runs inside the wait";
    }
    goes.reset();
    ReleaseHeldWork();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"su ventana sigue", "del aplicativo"}));
}

}  // namespace
}  // namespace tarvi::shell
