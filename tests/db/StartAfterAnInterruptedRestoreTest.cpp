// What a start finds after a restore that did not end (a power cut, a program killed, or an
// earlier build that emptied the data file first): it says what it found and where the data
// file's bytes are, and never removes, writes over or makes anything in place of the kept file.
#include "db/Backup.h"
#include "db/DataFile.h"
#include "db/SetAside.h"
#include "support/FolderFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace tarvi::db {
namespace {

using test::Bytes;
using test::FilesIn;

namespace fs = std::filesystem;

class StartAfterAnInterruptedRestore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenDataFile(folder()).db);
        kept = Bytes(dataFile());
    }
    std::string folder() const { return dir_.path().toStdString(); }
    std::string dataFile() const { return folder() + "/GX_DATA.MDB"; }
    std::string keptFile() const { return dataFile() + ".dañado"; }
    std::string kept;

private:
    QTemporaryDir dir_;
};

// What a restore killed half-way left beside the data file, its writer gone: its copy (with its
// journal), its copy of the damaged file under way, the kept name it gave the data file itself
// before the copy took that file's place. The data file is as it was before that restore: the
// start removes what was left, takes the second name back (the live file would change under
// it) and says so, once. A kept file of its own is never touched.
TEST_F(StartAfterAnInterruptedRestore, WhatARestoreLeftIsRemovedAndTheFileSaidAsItWas) {
    const std::string copy = dataFile() + ".4242" + kRestoreCopySuffix;
    const std::string settingAside = dataFile() + ".4242" + kSetAsideCopySuffix;
    struct Case {
        const char* left;
        std::function<void()> make;
        std::vector<std::string> files;
        std::vector<std::string> said;
        std::vector<std::string> notSaid;
    };
    const std::string copyRemoved = "se borró la copia a medio restaurar";
    const std::string nameTaken = "Se quitó el nombre " + keptFile();
    const std::vector<Case> cases = {
        {"the copy and a second name of the data file",
         [&] {
             fs::copy_file(dataFile(), copy);
             std::ofstream(copy + "-journal") << "x";
             fs::create_hard_link(dataFile(), keptFile());
         },
         {"GX_DATA.MDB"},
         {copyRemoved, nameTaken},
         {}},
        {"a second name of the data file alone", [&] { fs::create_hard_link(dataFile(), keptFile()); },
         {"GX_DATA.MDB"}, {nameTaken}, {copyRemoved}},
        {"the copy of the damaged file under way", [&] { fs::copy_file(dataFile(), settingAside); }, {"GX_DATA.MDB"},
         {copyRemoved}, {nameTaken}},
        {"the copy beside a kept file of its own",
         [&] {
             fs::copy_file(dataFile(), copy);
             fs::copy_file(dataFile(), keptFile());
         },
         {"GX_DATA.MDB", "GX_DATA.MDB.dañado"},
         {copyRemoved},
         {"Se quitó el nombre"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().filename() != "GX_DATA.MDB")
                fs::remove(entry.path());
        c.make();
        auto opened = OpenDataFile(folder());
        ASSERT_TRUE(opened.db) << opened.message;
        std::vector<std::string> said = {"Una restauración de datos del sistema no terminó",
                                         "el archivo de datos " + dataFile() + " quedó como estaba antes de ella",
                                         "\"Restaurar Datos del Sistema\""};
        said.insert(said.end(), c.said.begin(), c.said.end());
        for (const std::string& words : said)
            EXPECT_NE(opened.interrupted.find(words), std::string::npos) << words << "\n" << opened.interrupted;
        for (const std::string& words : c.notSaid)
            EXPECT_EQ(opened.interrupted.find(words), std::string::npos) << words << "\n" << opened.interrupted;
        EXPECT_EQ(FilesIn(folder()), c.files);
        opened.db.reset();
        EXPECT_EQ(OpenDataFile(folder()).interrupted, "") << "said once";
    }
}

// The data file's name holds no whole data file (emptied, missing, half-written) and a kept
// damaged file is beside it: the start refuses, names the kept file and says how to go on with
// it (the journal beside the name goes with the file it names), and leaves every file as it was.
TEST_F(StartAfterAnInterruptedRestore, ANameWithoutAWholeFileSaysWhereTheKeptOneIs) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* said;
        bool journal;  // an emptying's journal beside the name (a half-written file's is played at its open)
    };
    const std::vector<Case> cases = {
        {"emptied", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }, "está vacío", true},
        {"missing", [](const std::string& p) { fs::remove(p); }, "No se encuentra el archivo de datos", true},
        {"half-written",
         [this](const std::string& p) { std::ofstream(p, std::ios::trunc | std::ios::binary) << kept.substr(0, 3000); },
         "GX_DATA.MDB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(folder()))
            fs::remove(entry.path());
        std::ofstream(keptFile(), std::ios::binary) << kept;
        if (c.journal)
            std::ofstream(dataFile() + "-journal", std::ios::binary) << std::string(512, '\x01');
        c.make(dataFile());
        const std::vector<std::string> files = FilesIn(folder());
        const std::string journal = Bytes(dataFile() + "-journal");

        auto opened = OpenDataFile(folder());
        ASSERT_FALSE(opened.db);
        std::vector<std::string> said = {c.said, "A su lado está " + keptFile() + ", el archivo de datos dañado",
                                         "dele a " + keptFile() + " el nombre GX_DATA.MDB",
                                         "\"Restaurar Datos del Sistema\""};
        if (c.journal)
            said.push_back(dataFile() + "-journal");
        for (const std::string& words : said)
            EXPECT_NE(opened.message.find(words), std::string::npos) << words << "\n" << opened.message;
        EXPECT_EQ(FilesIn(folder()), files);
        EXPECT_TRUE(Bytes(keptFile()) == kept);
        EXPECT_TRUE(Bytes(dataFile() + "-journal") == journal);
    }
}

// A later kept file is named, not the first one.
TEST_F(StartAfterAnInterruptedRestore, TheLastKeptFileIsNamed) {
    std::ofstream(keptFile(), std::ios::binary) << kept;
    std::ofstream(keptFile() + ".2", std::ios::binary) << kept;
    fs::remove(dataFile());
    auto opened = OpenDataFile(folder());
    ASSERT_FALSE(opened.db);
    EXPECT_NE(opened.message.find("A su lado está " + keptFile() + ".2,"), std::string::npos) << opened.message;
}

}  // namespace
}  // namespace tarvi::db
