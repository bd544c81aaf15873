#include "common/Windows1252.h"

#include "common/Utf8.h"

namespace tarvi {
namespace {

// 0x80-0x9F. The five bytes Windows leaves undefined (81, 8D, 8F, 90, 9D) map to the
// control characters of the same number, as Windows' own conversion does.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t Windows1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;  // the rest is Latin-1
}

std::string DecodeWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) AppendUtf8(out, Windows1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

int CodePointToWindows1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == codePoint) return 0x80 + i;
    return -1;
}

bool EncodeWindows1252(std::string_view utf8, std::string& out, char32_t* firstBad) {
    const std::size_t before = out.size();
    out.reserve(before + utf8.size());
    // Plain ASCII, the bulk of every text, is copied a run at a time without decoding.
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t j = i;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80) ++j;
        out.append(utf8.data() + i, j - i);
        i = j;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) >= 0x80) ++j;
        if (j == i)
            continue;
        for (char32_t cp : DecodeUtf8(utf8.substr(i, j - i))) {
            const int b = CodePointToWindows1252(cp);
            if (b < 0) {
                if (firstBad) *firstBad = cp;
                out.resize(before);  // nothing of a text that cannot be written
                return false;
            }
            out.push_back(static_cast<char>(b));
        }
        i = j;
    }
    return true;
}

std::string DecodeText8Bit(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return std::string(bytes);
    }
    return DecodeWindows1252(bytes);
}

}  // namespace tarvi
