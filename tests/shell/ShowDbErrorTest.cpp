/*
 * Runs ShowDbError over a table of error numbers and engine descriptions, each against a fresh
 * ScriptedDialogs, and checks the number it returns, whether it sets the end flag, and the one box
 * it shows: kind, text, icon and caption. A second test captures standard error to check that the
 * engine's words are logged there with the number, while the box leaves them out.
 */
#include "db/BusyRefusal.h"
#include "db/Database.h"
#include "shell/ShowDbError.h"

#include <gtest/gtest.h>

namespace tarvi::shell::test {
namespace {

TEST(ShowDbError, StandardReactions) {
    using namespace db;
    // One row: the number and engine words passed in, the number expected back, the box expected
    // (an empty kind means no box) and whether the program should end.
    struct Case {
        int number;
        std::string description;
        int returned;
        std::string kind;  // "" nothing shown
        std::string text;
        bool endProgram;
    } cases[] = {
        {0, "", 0, "", "", false},
        {kErrPictureLoad, "Invalid picture", kErrPictureMissing, "", "", false},
        {kErrInvalidPicture, "Invalid picture", kErrPictureMissing, "", "", false},
        {kErrFileNotFound, "File not found", kErrPictureMissing, "", "", false},
        {kErrDuplicateKey, "duplicate", kErrDuplicateKey, "message", "Ya existe el registro", false},
        {kErrTransactionLogFull, "", kErrTransactionLogFull, "ask", "Transaction Log Is Full, must commit or rollback",
         false},
        {kErrChangedByOther, "", kErrChangedByOther, "ask",
         "Los datos fueron modificados por otro usuario\nDescarta modificaciones", false},
        {kErrRecordNotFound, "No se encontro el registro", kErrRecordNotFound, "message", "No se encontro el registro",
         false},
        {1060, "Fin del programa", 1060, "message", "Fin del programa", true},
        {kErrLocked, "BEGIN IMMEDIATE: database is locked", kErrLocked, "message",
         std::string("Error No. 3260 ") + kMsgDataFileBusy, false},
        {1201, "fuera de rango", 1201, "message", "Error No. 1201 fuera de rango", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Built anew each turn, so shown() holds only this row's boxes.
        ScriptedDialogs dialogs;
        dialogs.nextAnswer(true);  // the questions' answer changes nothing
        bool end = false;
        // Picture errors are folded together: kErrInvalidPicture with "Invalid picture" comes back
        // as kErrPictureMissing and shows nothing.
        EXPECT_EQ(ShowDbError(dialogs, c.number, c.description, &end), c.returned);
        EXPECT_EQ(end, c.endProgram);
        if (c.kind.empty()) {
            EXPECT_TRUE(dialogs.shown().empty());
            continue;
        }
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const auto& box = dialogs.shown()[0];
        EXPECT_EQ(box.kind, c.kind);
        EXPECT_EQ(box.text, c.text);
        // The busy-file refusal carries its own icon and may have no caption. Every other box has
        // no icon and kAppTitle as its caption.
        if (c.number == kErrLocked) {
            // The held file's one refusal, as every task says it.
            EXPECT_EQ(box.icon, kDataFileBusyIcon);
            EXPECT_TRUE(box.caption.empty() || box.caption == kAppTitle);
        } else {
            EXPECT_EQ(box.icon, BoxIcon::None);
            EXPECT_EQ(box.caption, kAppTitle);
        }
    }
}

// The engine's words never reach the box: they go to standard error, with the number.
TEST(ShowDbError, TheEnginesWordsGoToTheLogNotTheBox) {
    ScriptedDialogs dialogs;
    // Capture starts before the call, so whatever ShowDbError writes to standard error lands in
    // log.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowDbError(dialogs, db::kErrLocked, "BEGIN IMMEDIATE: database is locked"), db::kErrLocked);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // The box must not contain the engine's phrase, even though the log below has it.
    EXPECT_EQ(dialogs.texts()[0].find("database is locked"), std::string::npos);
    EXPECT_NE(log.find("3260"), std::string::npos) << log;
    EXPECT_NE(log.find("BEGIN IMMEDIATE: database is locked"), std::string::npos) << log;
}

}  // namespace
}  // namespace tarvi::shell::test
