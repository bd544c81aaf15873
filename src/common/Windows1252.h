// Windows-1252 ("ANSI" on Spanish Windows) to UTF-8. Differs from Latin-1 in 0x80-0x9F,
// where it has the euro sign, curly quotes and dashes.
#pragma once

#include <string>
#include <string_view>

namespace tarvi {

char32_t Windows1252ToCodePoint(unsigned char byte);
std::string DecodeWindows1252(std::string_view bytes);
// Text of unknown 8-bit origin: valid UTF-8 stays as it is (a leading byte-order mark is
// dropped); anything else is read as Windows-1252.
std::string DecodeText8Bit(std::string_view bytes);

}  // namespace tarvi
