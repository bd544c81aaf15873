// Test entry: a QApplication on the offscreen platform, so widget tests need no display.
#include "db/Recordset.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A misspelt table, index or field name fails the test that used it.
    tarvi::db::SetUnknownNameHandler(
        [](const std::string& what) { ADD_FAILURE() << "unknown name in the data file: " << what; });
    return RUN_ALL_TESTS();
}
