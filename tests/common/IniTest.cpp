/*
 * Tests ReadIniPath, which reads a folder setting from the [GXFiles] section of an INI file and
 * returns it with '/' separators and a trailing '/'. When the file, section or key is missing it
 * falls back to the given default or, without one, to ProgramFolder(). Each case writes its INI
 * into the fixture's temporary folder through write(), whose returned path is then read.
 * IniFileFor is checked for naming the INI after the program and for picking among files whose
 * extensions differ only in case.
 */
#include "common/Ini.h"

#include <gtest/gtest.h>

#include "support/TempFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <fstream>

namespace {

class IniTest : public tarvi::test::TempFilesTest {};

// The section name matches regardless of case and surrounding blanks, and so do the keys
// ('graphpath'). Only the first matching section and the first occurrence of a key count, so the
// second DataPath and the later [GXFiles] are never read.
TEST_F(IniTest, ReadsFoldersOfSectionGXFiles) {
    const std::string ini = write("TARVI.INI",
                                  "; settings\r\n"
                                  "[Other]\r\nDataPath=/wrong/\r\n"
                                  "[ gxfiles ]\r\n"
                                  "DATAPATH = C:\\TARVI\\DATOS\r\n"
                                  "GraphPath=/srv/tarvi/img/\r\n"
                                  "MenuPath=\r\n"
                                  "ChartPath=\"/q/ch\"\r\n"
                                  "AuxPath=/a/b\\\r\n"
                                  "DataPath=/second/ignored\r\n"
                                  "[GXFiles]\r\nAuxPath=/later/section/ignored\r\n");
    struct Case { const char* key; const char* expected; };
    // Quotes around a value are dropped, and a trailing backslash ends up as the single final '/':
    // "/a/b\" gives "/a/b/", not "/a/b//".
    const Case cases[] = {
        {"DataPath", "C:/TARVI/DATOS/"},  // backslashes become "/", and one is added at the end
        {"graphpath", "/srv/tarvi/img/"},
        {"MenuPath", "/"},                // present but empty: a single separator
        {"ChartPath", "/q/ch/"},
        {"AuxPath", "/a/b/"},
        {"Missing", "/default/"},
    };
    // The third argument is the default, and it gets the same final separator: "/default" gives
    // "/default/".
    for (const auto& c : cases) EXPECT_EQ(tarvi::ReadIniPath(ini, c.key, "/default"), c.expected) << c.key;
}

TEST_F(IniTest, MissingFileOrSectionGivesTheProgramFolder) {
    const std::string folder = tarvi::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // With no default given, both a missing file and a file without [GXFiles] yield
    // ProgramFolder(), which already ends in '/'.
    EXPECT_EQ(tarvi::ReadIniPath(dir_.filePath("none.INI").toStdString(), "DataPath"), folder);
    EXPECT_EQ(tarvi::ReadIniPath(write("x.ini", "[Other]\nDataPath=/x\n"), "DataPath"), folder);
}

// The value is cut to kIniValueMaxChars characters before the '/' is appended. A NUL byte ends a
// value, so GraphPath reads as "/img" and the bytes after it are ignored.
TEST_F(IniTest, LongValuesAreCutAndNulEndsTheValue) {
    const std::string longValue(3000, 'a');
    std::string bytes = "[GXFiles]\nDataPath=" + longValue + "\nGraphPath=/img";
    bytes += '\0';
    bytes += "junk\n";
    const std::string ini = write("long.INI", bytes);
    const std::string data = tarvi::ReadIniPath(ini, "DataPath");
    EXPECT_EQ(data, std::string(tarvi::kIniValueMaxChars, 'a') + "/");
    EXPECT_EQ(tarvi::ReadIniPath(ini, "GraphPath"), "/img/");
}

// The raw byte is read as Windows-1252, so the result equals the same word written in UTF-8.
TEST_F(IniTest, Windows1252ValuesAreDecoded) {
    EXPECT_EQ(tarvi::ReadIniPath(write("w.INI", "[GXFiles]\nDataPath=/datos/a\xf1o\n"), "DataPath"), "/datos/año/");
}

TEST_F(IniTest, IniFileIsNamedAfterTheProgram) {
    const QString folder = dir_.path();
    EXPECT_EQ(tarvi::IniFileFor((folder + "/tarvi").toStdString()), (folder + "/tarvi.INI").toStdString());
    // The program path's extension is replaced by ".INI": "TARVI.exe" gives "TARVI.INI", and a
    // name without an extension just gets ".INI".
    EXPECT_EQ(tarvi::IniFileFor((folder + "/TARVI.exe").toStdString()), (folder + "/TARVI.INI").toStdString());
    write("prog.ini", "");
    // An existing file whose extension differs only in case is used as found; when both cases
    // exist, ".INI" is chosen.
    EXPECT_EQ(tarvi::IniFileFor((folder + "/prog").toStdString()), (folder + "/prog.ini").toStdString());
    write("both.ini", "");
    write("both.INI", "");
    EXPECT_EQ(tarvi::IniFileFor((folder + "/both").toStdString()), (folder + "/both.INI").toStdString());
}

}  // namespace
