// The program's message boxes show their whole caption, however short their text.
#include "shell/QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvi::test {
namespace {

// Wide enough for their caption, and with no minimize or maximize in the frame.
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
            const Qt::WindowFlags flags = box->windowFlags();
            EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << question << ": the frame's buttons are chosen";
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << question;
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << question;
            box->reject();
        });
        if (question)
            dialogs.ask("Ok?", true, BoxIcon::Question, caption);
        else
            dialogs.message("Ok", BoxIcon::Information, caption);
        EXPECT_GE(width, needed) << question;
    }
}

// A window manager that offers minimize on a box anyway (openbox) minimized the whole program
// with it, leaving a screen with nothing to click: the box and the windows under it come back.
TEST(QtDialogsTest, AMinimizedBoxComesBackWithTheProgram) {
    shell::QtDialogs dialogs;
    QWidget window;
    window.show();
    window.setWindowState(Qt::WindowMaximized);
    for (const bool question : {false, true}) {
        bool boxMinimized = true, windowMinimized = true, windowMaximized = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            window.setWindowState(window.windowState() | Qt::WindowMinimized);  // what the manager does
            box->setWindowState(Qt::WindowMinimized);
            boxMinimized = box->isMinimized();
            windowMinimized = window.isMinimized();
            windowMaximized = window.windowState().testFlag(Qt::WindowMaximized);
            box->close();
        });
        if (question)
            (void)dialogs.ask("Cancela esta Carga de Datos?", false, BoxIcon::Question, "TARVI");
        else
            dialogs.message("Ok", BoxIcon::Information, "TARVI");
        EXPECT_FALSE(boxMinimized) << question;
        EXPECT_FALSE(windowMinimized) << question;
        EXPECT_TRUE(windowMaximized) << question << ": shown again as it was";
    }
}

// Under a window manager, closing a box gave the form back its window but not its box: a
// correction typed right after a refusal went nowhere, and after a cancelled file question the
// menus' Alt letters did nothing until the frame was clicked.
TEST(QtDialogsTest, TheBoxThatHadTheFocusHasItAgainWhenADialogCloses) {
    shell::QtDialogs dialogs;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    const std::vector<std::pair<const char*, std::function<void()>>> dialogsToClose = {
        {"message", [&] { dialogs.message("Ingrese Nombre de Contribuyente!", BoxIcon::Information, "TARVI"); }},
        {"question", [&] { (void)dialogs.ask("Ok?", true, BoxIcon::Question, "TARVI"); }},
        {"open file", [&] { std::string f; (void)dialogs.chooseFile("RESTAURACION", "", "MDB", f); }},
        {"save file", [&] { std::string f; (void)dialogs.chooseSaveFile("SALVAR", "", "MDB", f); }},
        {"folder", [&] { std::string f; (void)dialogs.chooseFolder("CARPETA", "", f); }},
    };
    for (const auto& [kind, open] : dialogsToClose) {
        QApplication::setActiveWindow(&window);
        second->setFocus();
        QTimer::singleShot(0, [&] {
            // What the window system leaves: the window itself, not a box, holds the focus.
            window.setFocus();
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr) << kind;
            dialog->close();
        });
        open();
        EXPECT_EQ(window.focusWidget(), second) << kind;
    }
}

TEST(QtDialogsTest, OpenFileDialogShowsTheExtensionOnceAndMatchesBothSpellings) {
    shell::QtDialogs dialogs;
    QStringList filters;
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
        dialog->reject();
    });
    std::string chosen;
    EXPECT_FALSE(dialogs.chooseFile("ACTUALIZACION", "", "TXT", chosen));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters.first(), QStringLiteral("*.TXT (*.txt *.TXT)"));
    EXPECT_EQ(filters.last(), QStringLiteral("Todos los archivos (*)"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("*.TXT"));
}

}  // namespace
}  // namespace tarvi::test
