/*
 * Checks the Windows-1252 helpers: the byte-to-code-point mapping, decoding of text whose encoding
 * is unknown, and encoding back, which refuses characters the code page lacks.
 */
#include "common/Windows1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, DiffersFromLatin1In80To9F) {
    struct Case { unsigned char byte; char32_t cp; };
    // From 0x80 to 0x9F bytes map to typographic marks, but an undefined one such as 0x81 maps to
    // the code point of the same value; from 0xA0 on, bytes equal their Latin-1 code points.
    const Case cases[] = {{0x41, U'A'}, {0x80, U'€'}, {0x81, 0x81}, {0x8A, U'Š'}, {0x93, U'“'}, {0x96, U'–'},
                          {0x9F, U'Ÿ'}, {0xA0, 0xA0}, {0xD1, U'Ñ'}, {0xE1, U'á'}, {0xFF, U'ÿ'}};
    for (const auto& c : cases) EXPECT_EQ(tarvi::Windows1252ToCodePoint(c.byte), c.cp) << int(c.byte);
}

TEST(Windows1252, TextOfUnknownOriginPrefersValidUtf8) {
    struct Case { std::string bytes; std::string text; };
    // Bytes that form whole UTF-8 are read as UTF-8 with a leading byte-order mark dropped;
    // anything else, even UTF-8 cut mid-character, is read byte by byte as Windows-1252.
    const Case cases[] = {
        {"A\xd1O \x80", "AÑO €"},
        {"AÑO €", "AÑO €"},
        {"\xEF\xBB\xBFUTF", "UTF"},
        {"caf\xc3", "cafÃ"},  // cut UTF-8 is not UTF-8
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tarvi::DecodeText8Bit(c.bytes), c.text);
}

TEST(Windows1252, EncodesWhatItDecodesAndRefusesTheRest) {
    struct Case { std::string text; bool ok; std::string bytes; char32_t bad; };
    const Case cases[] = {
        {"A\u00f1o \u20ac \u201cx\u201d", true, "A\xf1o \x80 \x93x\x94", 0},
        {"", true, "", 0},
        {"\xc2\x81", true, "\x81", 0},           // an undefined byte comes back to itself
        {"a\u0107b", false, "", 0x0107},          // c with acute: not in the code page
        {"ok \U0001F600", false, "", 0x1F600},
        {"caf\xc3", false, "", 0xDCC3},          // broken UTF-8 is never guessed at
    };
    for (const auto& c : cases) {
        // Starting from "kept" shows that encoding appends to the output, and that a refused text
        // leaves it untouched while bad names the character refused.
        std::string out = "kept";
        char32_t bad = 0;
        EXPECT_EQ(tarvi::EncodeWindows1252(c.text, out, &bad), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? "kept" + c.bytes : "kept") << c.text;
        EXPECT_EQ(bad, c.bad) << c.text;
    }
    // Every byte survives decoding and re-encoding, so the two mappings are inverses over all 256
    // values.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(tarvi::CodePointToWindows1252(tarvi::Windows1252ToCodePoint(static_cast<unsigned char>(b))), b);
}

}  // namespace
