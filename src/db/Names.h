// Names of tables, fields and indexes compare without case, as the engine's identifiers do
// (ASCII letters only: the schema has no other).
#pragma once

#include <string>
#include <string_view>

namespace tarvi::db {

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

inline std::string LowerName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

// An identifier in double quotes; identifiers only ever come from the schema.
inline std::string Quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace tarvi::db
