// The one check of what the submission file can carry, as the entry boxes and the file's
// writer both ask it.
#include "common/FileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvi {
namespace {

TEST(FileText, TheFirstCharacterTheFileCannotCarryAndItsWords) {
    struct Case {
        const char* text;
        std::optional<char32_t> first;
        const char* words;
    };
    const std::vector<Case> cases = {
        {"", std::nullopt, ""},
        {"MU\xc3\x91OZ \xe2\x82\xac 50%", std::nullopt, ""},  // Ñ and the euro sign are in the code page
        {"A|B", U'|', "el carácter \"|\""},
        {"A\tB|", U'\t', "un tabulador"},
        {"A\r\nB", U'\r', "un salto de línea"},
        {"A\nB", U'\n', "un salto de línea"},
        {"A\x7f", U'\x7f', "un carácter de control (U+007F)"},
        {"A\xc2\x85", U'\u0085', "un carácter de control (U+0085)"},
        {"\xc3\x91\xce\xb1|", U'\u03B1', "el carácter \"\xce\xb1\" (U+03B1)"},  // after an Ñ
        {"\xd0\x96", U'\u0416', "el carácter \"\xd0\x96\" (U+0416)"},
        {"A\xff", char32_t{0xDCFF}, "un byte que no forma un carácter (0xFF)"},  // no UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstCharacterTheFileRefuses(c.text), c.first) << c.text;
        if (c.first) {
            EXPECT_EQ(CharacterInWords(*c.first), c.words) << c.text;
        }
    }
}

TEST(FileText, TheRefusalNamesTheCharacterAndTheBox) {
    EXPECT_EQ(FileTextRefusal("LOPEZ|HNOS", "Apellido Nombre / R.S."),
              "El carácter \"|\" no puede ir en \"Apellido Nombre / R.S.\": el archivo de la declaración jurada no "
              "lo admite. Corríjalo antes de seguir.");
    EXPECT_EQ(FileTextRefusal("A\tB", "Calle").substr(0, 13), "Un tabulador ");
    EXPECT_EQ(FileTextRefusal("LOPEZ HNOS", "Calle"), "");
}

}  // namespace
}  // namespace tarvi
