/*
 * Checks, decodes and encodes UTF-8, all through one reader, sequenceAt, which refuses overlong
 * forms, surrogates and values above U+10FFFF. Decoding keeps each invalid byte as the code point
 * 0xDC00 plus that byte, and AppendUtf8 writes such a code point back as the single byte, so
 * broken input comes back byte for byte after decoding and encoding. LeftChars counts each invalid
 * byte as one character.
 */
#include "common/Utf8.h"

namespace tarvi {
namespace {

// Length of the valid sequence starting at text[i] and its code point; 0 when invalid.
std::size_t sequenceAt(std::string_view text, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len = 0;
    char32_t min = 0;
    // Leads C0 and C1 could only begin overlong two-byte forms and F5 and above would pass
    // U+10FFFF, so none of them is accepted.
    if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return 0;
    // A sequence cut short by the end of the text is invalid.
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = sequenceAt(text, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = sequenceAt(text, i, cp);
        if (len == 0) {
            // Bytes below 0x80 are always valid, so a kept byte lies in 0xDC80 to 0xDCFF, which
            // valid input never decodes to because surrogates are refused.
            out.push_back(0xDC00 + static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp >= 0xDC80 && cp <= 0xDCFF) {  // a byte kept from broken input goes back as it was
        out.push_back(static_cast<char>(cp - 0xDC00));
    } else if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

std::string LeftChars(std::string_view text, std::size_t maxChars) {
    char32_t cp = 0;
    std::size_t i = 0;
    // "ñandú" with maxChars 2 returns "ña": three bytes, since ñ takes two.
    for (std::size_t count = 0; i < text.size() && count < maxChars; ++count) {
        const std::size_t len = sequenceAt(text, i, cp);
        i += len == 0 ? 1 : len;
    }
    return std::string(text.substr(0, i));
}

}  // namespace tarvi
