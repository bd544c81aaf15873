// Test entry: a QApplication on the offscreen platform, so widget tests need no display.
// The suites named "...UnderX" need a real X display and are run on the xcb platform (ctest's
// label UnderX, under xvfb-run): there a test of theirs that skips fails, since it skips only for
// want of the display or its tools. With no display at all they do not run (status 77).
#include "db/Recordset.h"
#include "support/WaitBound.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kNotRun = 77;

class NoSkipUnderX : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (std::strstr(test.test_suite_name(), "UnderX") && test.result()->Skipped())
            ADD_FAILURE() << "skipped on a real X display: what it needs must be installed";
    }
};

// No test leaves a modal dialog waiting for ever.
class BoundModalWaits : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        watch_ = std::make_unique<tarvi::test::ModalDialogWatch>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { watch_.reset(); }
    std::unique_ptr<tarvi::test::ModalDialogWatch> watch_;
};

}  // namespace

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool onX = platform && std::strncmp(platform, "xcb", 3) == 0;
    if (!platform)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (onX && !std::getenv("DISPLAY")) {
        std::fputs("no X display: these tests need one (scripts/test.sh runs them under xvfb-run)\n", stderr);
        return kNotRun;
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new BoundModalWaits);
    // Appended after the printer, it hears a test's end first: the printer reports its failure.
    if (onX)
        ::testing::UnitTest::GetInstance()->listeners().Append(new NoSkipUnderX);
    // A misspelt table, index or field name fails the test that used it.
    tarvi::db::SetUnknownNameHandler(
        [](const std::string& what) { ADD_FAILURE() << "unknown name in the data file: " << what; });
    return RUN_ALL_TESTS();
}
