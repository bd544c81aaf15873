// UTF-8 to code points and back, tolerant of broken input: a byte that does not start a
// valid sequence becomes its own code point in U+DC80..U+DCFF, so nothing is lost or fatal.
#pragma once

#include <string>
#include <string_view>

namespace tarvi {

bool IsValidUtf8(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(const std::u32string& text);
// The first `maxChars` code points of a UTF-8 text (never splits a character).
std::string LeftChars(std::string_view text, std::size_t maxChars);

}  // namespace tarvi
