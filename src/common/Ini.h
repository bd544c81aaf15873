// The program's INI file: read only, section "GXFiles", one folder per key.
//
// Parsed here rather than with QSettings: QSettings treats "\" in values as an escape and
// "%" as an encoding mark, which mangles Windows-style folder values such as "C:\TARVI\",
// and it cannot reproduce the "first section and key win, names without regard to case"
// reading the file was written for.
#pragma once

#include <string>

namespace tarvi {

// Longest value taken from the file; anything after it, or after a NUL, is ignored.
inline constexpr std::size_t kIniValueMaxChars = 2048;

// The folder stored under `key` in section "GXFiles" of `iniFile`, always ending in "/".
// Backslashes become "/". A missing file, section or key gives `defaultFolder` (when empty,
// the program's own folder); a key present with an empty value gives "/".
std::string ReadIniPath(const std::string& iniFile, const std::string& key,
                        const std::string& defaultFolder = {});

// The raw value of `key` in `section`, or false when the file, section or key is missing.
bool ReadIniValue(const std::string& iniFile, const std::string& section, const std::string& key,
                  std::string& value);

// The INI file of a program: its folder, its name without extension (trimmed), ".INI";
// a lower-case ".ini" is taken when only that one exists.
std::string IniFileFor(const std::string& programPath);

// The program's folder, ending in "/".
std::string ProgramFolder();

}  // namespace tarvi
