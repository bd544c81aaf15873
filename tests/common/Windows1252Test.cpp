#include "common/Windows1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, DiffersFromLatin1In80To9F) {
    struct Case { unsigned char byte; char32_t cp; };
    const Case cases[] = {{0x41, U'A'}, {0x80, U'€'}, {0x81, 0x81}, {0x8A, U'Š'}, {0x93, U'“'}, {0x96, U'–'},
                          {0x9F, U'Ÿ'}, {0xA0, 0xA0}, {0xD1, U'Ñ'}, {0xE1, U'á'}, {0xFF, U'ÿ'}};
    for (const auto& c : cases) EXPECT_EQ(tarvi::Windows1252ToCodePoint(c.byte), c.cp) << int(c.byte);
}

TEST(Windows1252, TextOfUnknownOriginPrefersValidUtf8) {
    struct Case { std::string bytes; std::string text; };
    const Case cases[] = {
        {"A\xd1O \x80", "AÑO €"},
        {"AÑO €", "AÑO €"},
        {"\xEF\xBB\xBFUTF", "UTF"},
        {"caf\xc3", "cafÃ"},  // cut UTF-8 is not UTF-8
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tarvi::DecodeText8Bit(c.bytes), c.text);
}

}  // namespace
