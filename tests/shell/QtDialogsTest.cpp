// The program's message boxes show their whole caption, however short their text.
#include "shell/QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace tarvi::test {
namespace {

TEST(QtDialogsTest, MessageAndQuestionBoxesAreWideEnoughForTheirCaption) {
    shell::QtDialogs dialogs;
    const std::string caption = "TARVI - Tasa de Actuaciones Notariales * Declaración Jurada *";
    for (const bool question : {false, true}) {
        int width = 0, needed = -1;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            needed = shell::CaptionWidth(*box);
            box->reject();
        });
        if (question)
            dialogs.ask("Ok?", true, BoxIcon::Question, caption);
        else
            dialogs.message("Ok", BoxIcon::Information, caption);
        EXPECT_GE(width, needed) << question;
    }
}

}  // namespace
}  // namespace tarvi::test
