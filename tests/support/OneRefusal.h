// What a task refused because another workstation held the data file past the wait says: the
// one refusal (db/BusyRefusal.h), once, and nothing else.
#pragma once

#include "common/Dialogs.h"
#include "db/BusyRefusal.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvi::test {

// Of the boxes and questions shown (the choosers aside).
inline void ExpectTheOneRefusal(const ScriptedDialogs& dialogs) {
    std::vector<ScriptedDialogs::Shown> said;
    for (const ScriptedDialogs::Shown& box : dialogs.shown())
        if (box.kind == "message" || box.kind == "ask")
            said.push_back(box);
    ASSERT_EQ(said.size(), 1u) << "said: " << testing::PrintToString(dialogs.texts());
    EXPECT_EQ(said[0].kind, "message");
    EXPECT_EQ(said[0].text, db::DataFileBusyMessage());
    EXPECT_EQ(said[0].icon, db::kDataFileBusyIcon);
}

}  // namespace tarvi::test
