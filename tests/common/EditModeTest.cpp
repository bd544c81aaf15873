/*
 * Checks that ParseEditMode reads each three-letter mode code to its EditMode, and that texts it
 * does not accept give None.
 */
#include "common/EditMode.h"

#include <gtest/gtest.h>

namespace tarvi {
namespace {

TEST(EditMode, ReadsTheModeTextsOnce) {
    // Trailing spaces still read ("UPD  "), but lowercase, a leading space or empty text give
    // None.
    const std::pair<const char*, EditMode> cases[] = {
        {"INS", EditMode::Insert}, {"UPD  ", EditMode::Update}, {"DLT", EditMode::Delete},
        {"DSP", EditMode::Display}, {"", EditMode::None},       {"upd", EditMode::None},
        {" INS", EditMode::None}};
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(ParseEditMode(text), mode) << '"' << text << '"';
}

}  // namespace
}  // namespace tarvi
