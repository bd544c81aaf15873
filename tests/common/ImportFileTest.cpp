// The import helper every text-file import goes through, and the system's folder its question
// opens in.
#include "common/ImportFile.h"

#include "support/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvi::test {
namespace {

namespace fs = std::filesystem;

// SystemFolder gives the parent of the data file's path once it is made absolute, so a bare file
// name resolves against the current working directory.
TEST(SystemFolder, IsTheAbsoluteFolderOfTheDataFile) {
    EXPECT_EQ(SystemFolder("/datos/tarvi/GX_DATA.MDB"), "/datos/tarvi");
    EXPECT_EQ(fs::path(SystemFolder("GX_DATA.MDB")), fs::current_path()) << "a relative path is taken from here";
}

using ImportFileTest = TempFilesTest;

// ScriptedDialogs with no file queued answers the file question as cancelled, so two dialogs are
// recorded: the file question, whose caption holds the folder it opens in, and then the message;
// texts() lists only the messages.
TEST_F(ImportFileTest, ChoiceOpensInTheSystemFolderAndACancelSaysCancela) {
    ScriptedDialogs dialogs;
    EXPECT_FALSE(ChooseImportFile(dialogs, "TITULO", "/datos/tarvi/GX_DATA.MDB"));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].kind, "file");
    EXPECT_EQ(dialogs.shown()[0].text, "TITULO");
    EXPECT_EQ(dialogs.shown()[0].caption, "/datos/tarvi");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Cancela"});

    // clear() empties the record so the second call is checked alone, and nextFile queues the
    // answer to the next file question; a chosen file brings no message.
    dialogs.clear();
    dialogs.nextFile("/datos/x.txt");
    EXPECT_EQ(ChooseImportFile(dialogs, "TITULO", "/datos/tarvi/GX_DATA.MDB"), "/datos/x.txt");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ImportFileTest, ReadsTheWholeFileOrSaysWhyNot) {
    const std::string good = write("bueno.txt", "1;A\r\n2;B\r\n");
    ScriptedDialogs dialogs;
    // ';' splits the fields, and the two CRLF-ended lines give two records.
    const auto file = ReadImportFile(dialogs, "  " + good + " ", ';');  // blanks around the path dropped
    ASSERT_TRUE(file);
    EXPECT_EQ(file->records.size(), 2u);
    EXPECT_TRUE(dialogs.texts().empty());

    const std::string folder = fs::path(good).parent_path().string();
    // A missing file and a folder fail alike: no file comes back and exactly one "Error de
    // Apertura" message is shown.
    for (const std::string& path : {folder + "/no-existe.txt", folder}) {
        dialogs.clear();
        EXPECT_FALSE(ReadImportFile(dialogs, path, ';')) << path;
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error de Apertura"}) << path;
    }
}

}  // namespace
}  // namespace tarvi::test
