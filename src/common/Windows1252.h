// Windows-1252 ("ANSI" on Spanish Windows) to UTF-8 and back. Differs from Latin-1 in
// 0x80-0x9F, where it has the euro sign, curly quotes and dashes.
#pragma once

#include <string>
#include <string_view>

namespace tarvi {

char32_t Windows1252ToCodePoint(unsigned char byte);
std::string DecodeWindows1252(std::string_view bytes);
// Text of unknown 8-bit origin: valid UTF-8 stays as it is (a leading byte-order mark is
// dropped); anything else is read as Windows-1252.
std::string DecodeText8Bit(std::string_view bytes);

// The byte of a code point, or -1 when Windows-1252 has no byte for it. The five bytes the
// decoder maps to control characters come back to those bytes.
int CodePointToWindows1252(char32_t codePoint);
// UTF-8 to Windows-1252. Returns false (and leaves `out` as it was) when a character has no
// byte there, so nothing is ever written as "?"; `firstBad` then gets that character.
bool EncodeWindows1252(std::string_view utf8, std::string& out, char32_t* firstBad = nullptr);

}  // namespace tarvi
