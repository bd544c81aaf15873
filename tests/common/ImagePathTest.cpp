#include "common/ImagePath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>

namespace {

TEST(ImagePath, ResolvesWindowsNamesInsideGraphPath) {
    QTemporaryDir dir;
    const std::string graph = dir.path().toStdString() + "/";
    QDir(dir.path()).mkpath("Iconos");
    std::ofstream(graph + "Nuevo1.bmp") << "x";
    std::ofstream(graph + "fondotarvi.jpg") << "x";
    std::ofstream(graph + "Iconos/Cut.bmp") << "x";

    struct Case { std::string name; std::string expected; };
    const Case cases[] = {
        {".\\Nuevo1.bmp", graph + "Nuevo1.bmp"},
        {"Nuevo1.bmp", graph + "Nuevo1.bmp"},
        {"./Nuevo1.bmp", graph + "Nuevo1.bmp"},
        {".\\fondotarvi.JPG", graph + "fondotarvi.jpg"},    // case differs on disk
        {".\\ICONOS\\cut.BMP", graph + "Iconos/Cut.bmp"},
        {".\\Borrar2.bmp", ""},                              // missing: no picture
        {"", ""},
        {".\\Iconos", ""},                                   // a folder is no picture
        {graph + "Nuevo1.bmp", graph + "Nuevo1.bmp"},        // absolute names stay
        {"C:\\TARVI\\Nuevo1.bmp", ""},                        // another machine's drive
    };
    for (const auto& c : cases) EXPECT_EQ(tarvi::ResolveImagePath(c.name, graph), c.expected) << c.name;
    // GraphPath written the Windows way, without the final separator.
    EXPECT_EQ(tarvi::ResolveImagePath("Nuevo1.bmp", dir.path().toStdString()), graph + "Nuevo1.bmp");
}

}  // namespace
