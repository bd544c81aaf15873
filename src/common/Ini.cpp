/*
 * Reads INI values by hand. The file's bytes are decoded from an 8-bit encoding, then scanned line
 * by line, skipping blank and ";" comment lines. ReadIniValue takes the first section with the
 * wanted name and the first matching key in it, both compared without regard to case. ReadIniPath
 * turns that value into a folder ending in "/". When the value is missing, it falls back to the
 * given default or to ProgramFolder.
 */
#include "common/Ini.h"

#include "common/Utf8.h"
#include "common/Windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tarvi {
namespace {

// Trims spaces, tabs and carriage returns, so lines with Windows line ends still compare. A text
// of only blanks gives empty.
std::string trimmed(const std::string& s) {
    const auto notBlank = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r'; };
    const auto b = std::find_if(s.begin(), s.end(), notBlank);
    const auto e = std::find_if(s.rbegin(), s.rend(), notBlank).base();
    return b < e ? std::string(b, e) : std::string();
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string withSeparator(std::string folder) {
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

}  // namespace

bool ReadIniValue(const std::string& iniFile, const std::string& section, const std::string& key,
                  std::string& value) {
    std::ifstream in(iniFile, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream lines(DecodeText8Bit(bytes));
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        const std::string t = trimmed(line);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            const std::size_t close = t.find(']');
            if (inSection) return false;  // only the first section of that name counts
            // A header without "]" never opens a section. The name between the brackets is trimmed
            // before it is compared.
            inSection = close != std::string::npos && sameName(trimmed(t.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection) continue;
        const std::size_t eq = t.find('=');
        if (eq == std::string::npos || !sameName(trimmed(t.substr(0, eq)), key)) continue;
        std::string v = trimmed(t.substr(eq + 1));
        // A value in matching single or double quotes loses them, so '"C:\TARVI\"' reads as
        // C:\TARVI\.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        v = v.substr(0, v.find('\0'));
        value = LeftChars(v, kIniValueMaxChars);  // by characters: never half a letter
        return true;
    }
    return false;
}

std::string ReadIniPath(const std::string& iniFile, const std::string& key, const std::string& defaultFolder) {
    std::string value;
    if (!ReadIniValue(iniFile, "GXFiles", key, value))
        return withSeparator(defaultFolder.empty() ? ProgramFolder() : defaultFolder);
    return withSeparator(value);  // an empty value gives just "/"
}

std::string IniFileFor(const std::string& programPath) {
    const QFileInfo program(QString::fromStdString(programPath));
    const QString folder = program.absolutePath() + '/';
    const QString name = program.completeBaseName().trimmed();
    const QString upper = folder + name + ".INI";
    // The upper-case name wins when both files exist or when neither does, so a missing file is
    // reported as ".INI".
    if (!QFileInfo::exists(upper) && QFileInfo::exists(folder + name + ".ini")) return (folder + name + ".ini").toStdString();
    return upper.toStdString();
}

std::string ProgramFolder() {
    // Without a QCoreApplication instance the application's folder cannot be asked for, so the
    // current directory is used.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return withSeparator(dir.toStdString());
}

}  // namespace tarvi
