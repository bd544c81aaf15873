// Writes the program's own pictures into a folder (the build's pictures folder beside the
// program): tarvi_pictures FOLDER
#include "shell/ProgramPictures.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // No screen is needed to paint them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: tarvi_pictures CARPETA\n");
        return 2;
    }
    QString failed;
    if (!tarvi::shell::WriteProgramPictures(QString::fromLocal8Bit(argv[1]), failed)) {
        std::fprintf(stderr, "No se pudo grabar %s\n", failed.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
