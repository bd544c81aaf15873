// What the start tells the person about the data file it opened, before the frame shows.
#include "app/Startup.h"
#include "support/DamagedPage.h"
#include "support/TestDatabase.h"

#include "shell/AppEnv.h"
#include "shell/FormBase.h"
#include "shell/Frame.h"

#include <QApplication>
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

// A damaged page of SISTEMA, which the main window reads for the version it shows: the start
// says the file is damaged once, not again when the main window opens.
TEST(StartSpeech, ADamagedFileIsSaidOnceAsTheMainWindowOpens) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_TRUE(db::OpenDataFile(folder).db);
    DamageTablePage(folder + "/GX_DATA.MDB", "SISTEMA");
    db::DataFileResult opened = db::OpenDataFile(folder);
    ASSERT_TRUE(opened.db) << opened.message;
    ASSERT_FALSE(opened.damaged.empty());
    ScriptedDialogs dialogs;
    ASSERT_TRUE(TellHowTheDataFileOpened(dialogs, opened));
    {
        shell::Frame frame;
        shell::AppEnv env(*opened.db, dialogs, frame);
        frame.show();
        env.GXObjCount(+1);
        StartMainObject(*opened.db, true);
        env.GXObjCount(-1);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        for (auto* f : shell::FormBase::allLoaded())
            f->closeForFrame();
        QApplication::processEvents();
    }
    int damage = 0;
    for (const std::string& text : dialogs.texts())
        damage += text.find("dañado") != std::string::npos;
    EXPECT_EQ(damage, 1) << dialogs.texts().back();
}

}  // namespace
}  // namespace tarvi::test
