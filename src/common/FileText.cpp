/*
 * Finds the first character in a UTF-8 text that the submission file cannot carry, and words a
 * refusal that names it. ASCII bytes are tested directly, and only runs of non-ASCII bytes go
 * through the decoder, so a plain text is never decoded. CharacterInWords and FileTextRefusal
 * build the message from the character that the scan returns.
 */
#include "common/FileText.h"

#include "common/Utf8.h"
#include "common/Windows1252.h"

#include <cctype>
#include <cstdio>

namespace tarvi {

namespace {

// C0 controls, DEL and the C1 range 0x80-0x9F all count as control characters.
bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

bool Refused(char32_t cp) { return cp == U'|' || IsControl(cp) || CodePointToWindows1252(cp) < 0; }

std::string CodeText(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

}  // namespace

std::optional<char32_t> FirstCharacterTheFileRefuses(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {  // the common case, without decoding
            if (Refused(c))
                return c;
            ++i;
            continue;
        }
        // A whole run of bytes at or above 0x80 is decoded at once, so a multi-byte sequence is
        // never split; the run stops at the next ASCII byte.
        std::size_t j = i;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) >= 0x80)
            ++j;
        for (char32_t cp : DecodeUtf8(utf8.substr(i, j - i)))
            if (Refused(cp))
                return cp;
        i = j;
    }
    return std::nullopt;
}

std::string CharacterInWords(char32_t cp) {
    if (cp == U'\t')
        return "un tabulador";
    if (cp == U'\n' || cp == U'\r')
        return "un salto de línea";
    // Subtracting 0xDC00 gives back the raw byte, so U+DC9F is shown as 0x9F.
    if (cp >= 0xDC80 && cp <= 0xDCFF) {  // a byte that was no UTF-8 text
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(cp - 0xDC00));
        return std::string("un byte que no forma un carácter (") + buf + ")";
    }
    if (IsControl(cp))
        return "un carácter de control (" + CodeText(cp) + ")";
    std::string shown;
    AppendUtf8(shown, cp);
    // An ASCII character is named by itself alone, with no code point after it.
    if (cp < 0x80)
        return "el carácter \"" + shown + "\"";
    return "el carácter \"" + shown + "\" (" + CodeText(cp) + ")";
}

std::string FileTextRefusal(std::string_view utf8, std::string_view boxLabel) {
    const std::optional<char32_t> bad = FirstCharacterTheFileRefuses(utf8);
    if (!bad)
        return {};
    std::string what = CharacterInWords(*bad);
    what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));  // it opens the sentence
    return what + " no puede ir en \"" + std::string(boxLabel) +
           "\": el archivo de la declaración jurada no lo admite. Corríjalo antes de seguir.";
}

}  // namespace tarvi
