// What the start tells the person about the data file it opened, before the frame shows.
#include "app/Startup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvi::test {
namespace {

TEST(StartSpeech, ARefusedFileIsSaidAndTheProgramEnds) {
    ScriptedDialogs dialogs;
    db::DataFileResult refused;
    refused.message = "El archivo de datos /datos/GX_DATA.MDB es de solo lectura.";
    EXPECT_FALSE(TellHowTheDataFileOpened(dialogs, refused));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, refused.message + "\n\nEl aplicativo se cerrará.");
    EXPECT_EQ(dialogs.shown()[0].icon, BoxIcon::Critical);
}

// A restore found stopped half-way, a file opened without its mark in use, or found damaged:
// each is said as a warning, and the program goes on; a file opened whole says nothing.
TEST(StartSpeech, WhatTheRunGoesOnWithIsSaidOnce) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::string interrupted, unmarked, damaged;
    };
    const std::string interrupted = "Una restauración de datos del sistema no terminó";
    const std::string unmarked = "No se pudo marcar el archivo de datos";
    const std::string damaged = "El archivo de datos está dañado";
    for (const Case& c : {Case{"whole", "", "", ""}, Case{"interrupted", interrupted, "", ""},
                          Case{"unmarked", "", unmarked, ""}, Case{"damaged", "", "", damaged},
                          Case{"all", interrupted, unmarked, damaged}}) {
        SCOPED_TRACE(c.name);
        db::DataFileResult opened = db::OpenDataFile(dir.path().toStdString());
        ASSERT_TRUE(opened.db) << opened.message;
        opened.interrupted = c.interrupted;
        opened.unmarked = c.unmarked;
        opened.damaged = c.damaged;
        ScriptedDialogs dialogs;
        EXPECT_TRUE(TellHowTheDataFileOpened(dialogs, opened));
        std::vector<std::string> said;
        for (const auto& shown : dialogs.shown()) {
            EXPECT_EQ(shown.icon, BoxIcon::Warning);
            said.push_back(shown.text);
        }
        std::vector<std::string> expected;
        for (const std::string& text : {c.interrupted, c.unmarked, c.damaged})
            if (!text.empty())
                expected.push_back(text);
        EXPECT_EQ(said, expected);
    }
}

}  // namespace
}  // namespace tarvi::test
