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

// A file opened without its mark in use, or found damaged, is said as a warning each, and the
// program goes on; a file opened whole says nothing.
TEST(StartSpeech, WhatTheRunGoesOnWithIsSaidOnce) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::string unmarked, damaged;
    };
    for (const Case& c : {Case{"whole", "", ""}, Case{"unmarked", "No se pudo marcar el archivo de datos", ""},
                          Case{"damaged", "", "El archivo de datos está dañado"},
                          Case{"both", "No se pudo marcar el archivo de datos", "El archivo de datos está dañado"}}) {
        SCOPED_TRACE(c.name);
        db::DataFileResult opened = db::OpenDataFile(dir.path().toStdString());
        ASSERT_TRUE(opened.db) << opened.message;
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
        for (const std::string& text : {c.unmarked, c.damaged})
            if (!text.empty())
                expected.push_back(text);
        EXPECT_EQ(said, expected);
    }
}

}  // namespace
}  // namespace tarvi::test
