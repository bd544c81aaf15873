// Number and date texts. Numbers are handled as exact integers of ten-thousandths
// (128-bit, so an int64 of units times 10^4 still fits); nothing goes through a double.
#include "common/Format.h"
#include "common/WideInt.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace tarvi {
namespace {

constexpr int kScaleDigits = 4;

Wide pow10(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

Wide absWide(Wide v) { return v < 0 ? -v : v; }

// Values that fit 64 bits (every amount of the data file) take 64-bit division, which the
// processor does itself, instead of the library's 128-bit one.
bool fits64(Wide v) { return v >= 0 && v <= static_cast<Wide>(UINT64_MAX); }

// The whole units and the ten-thousandths of a value >= 0.
Wide unitsOf(Wide v) {
    return fits64(v) ? static_cast<Wide>(static_cast<std::uint64_t>(v) / 10000u) : v / pow10(kScaleDigits);
}
Wide fractionOf(Wide v) {
    return fits64(v) ? static_cast<Wide>(static_cast<std::uint64_t>(v) % 10000u) : v % pow10(kScaleDigits);
}

std::string digitsOf(Wide v) {  // v >= 0
    if (fits64(v)) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(v)).ptr;
        return std::string(buf, end);
    }
    std::string s;
    while (v > 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    std::reverse(s.begin(), s.end());
    return s;
}

// raw (ten-thousandths) rounded half away from zero to `decimals` (negative: tens, hundreds...).
Wide roundTo(Wide raw, int decimals) {
    if (decimals >= kScaleDigits) return raw;
    const Wide step = pow10(kScaleDigits - decimals);
    const Wide magnitude = absWide(raw);
    Wide q;
    if (fits64(magnitude) && fits64(step)) {
        const auto m = static_cast<std::uint64_t>(magnitude), st = static_cast<std::uint64_t>(step);
        q = static_cast<Wide>(m / st + (m % st >= st - m % st ? 1 : 0));
    } else {
        q = magnitude / step;
        if (2 * (magnitude % step) >= step) ++q;
    }
    return (raw < 0 ? -q : q) * step;
}

// "-123.45": the rounded value with exactly max(decimals, 0) decimals.
std::string plainText(Wide raw, int decimals) {
    const Wide rounded = roundTo(raw, decimals);
    const Wide a = absWide(rounded);
    std::string text = rounded < 0 ? "-" : "";
    text += digitsOf(unitsOf(a));
    if (decimals > 0) {
        std::string frac = digitsOf(fractionOf(a));
        frac.insert(0, static_cast<std::size_t>(kScaleDigits) - frac.size(), '0');
        if (decimals > kScaleDigits) frac.append(static_cast<std::size_t>(decimals - kScaleDigits), '0');
        text += '.' + frac.substr(0, static_cast<std::size_t>(decimals));
    }
    return text;
}

std::string formatFixedRaw(Wide raw, int width, int decimals) {
    if (width <= 0) return {};
    if (decimals == 0 && fits64(absWide(raw))) {
        // A whole number that fits its width, the usual field, written at once; the rest below.
        const Wide rounded = roundTo(raw, 0);
        char buf[24];
        char* end = buf;
        if (rounded < 0) *end++ = '-';
        end = std::to_chars(end, buf + sizeof buf, static_cast<std::uint64_t>(unitsOf(absWide(rounded)))).ptr;
        const auto length = static_cast<std::size_t>(end - buf);
        if (length <= static_cast<std::size_t>(width)) {
            std::string text(static_cast<std::size_t>(width), ' ');
            text.replace(text.size() - length, length, buf, length);
            return text;
        }
    }
    for (int d = std::max(decimals, 0); d >= 0; --d) {
        const std::string text = plainText(raw, d);
        if (text.size() <= static_cast<std::size_t>(width))
            return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
    }
    // Too many whole digits: one digit too many rounds to tens, two to hundreds, and so on.
    const int excess = static_cast<int>(plainText(raw, 0).size()) - width;
    return plainText(raw, -excess).substr(0, static_cast<std::size_t>(width));
}

bool isDigitSlot(char c) { return c == '0' || c == '#' || c == '9' || c == 'Z'; }

// The digit slots of a picture's whole part when a literal splits them into groups (the CUIT's
// "##-########-0" has 11); 0 for any other picture.
std::size_t splitDigitSlots(const std::string& intPart) {
    const std::size_t first = intPart.find_first_of("0#9Z");
    const std::size_t last = intPart.find_last_of("0#9Z");
    if (first == std::string::npos)
        return 0;
    bool split = false;
    std::size_t slotCount = 0;
    for (std::size_t i = first; i <= last; ++i) {
        if (isDigitSlot(intPart[i]))
            ++slotCount;
        else
            split = true;
    }
    return split ? slotCount : 0;
}

std::string formatPictureRaw(Wide raw, const std::string& picture, char decimalSeparator) {
    const std::size_t semi = picture.find(';');
    const std::string positive = picture.substr(0, semi);
    const std::string negative = semi == std::string::npos ? std::string() : picture.substr(semi + 1);

    // Decimals of the section that will be used: the negative one has its own.
    auto decimalsOf = [](const std::string& section) {
        const std::size_t point = section.find('.');
        if (point == std::string::npos) return 0;
        return static_cast<int>(std::count_if(section.begin() + static_cast<long>(point) + 1, section.end(),
                                              isDigitSlot));
    };
    bool useNegative = false;
    std::string section = positive;
    std::string prefix;
    if (raw < 0) {
        const std::string& candidate = semi == std::string::npos ? positive : negative;
        if (roundTo(raw, decimalsOf(candidate)) != 0) {  // a value shown as zero is not negative
            if (semi == std::string::npos) prefix = "-";
            else useNegative = true;
        }
    }
    if (useNegative) section = negative;
    const int decimals = decimalsOf(section);
    const Wide value = absWide(roundTo(raw, decimals));

    // A picture that splits the digits into groups lays out a positive whole number of exactly
    // its digits (an identification number): any other number would come out as a text nobody
    // wrote ("-12-3" for 123, "-20-12345678-9" for a negative one), so it shows as its plain
    // whole number, its sign included.
    if (const std::size_t slotCount = splitDigitSlots(positive.substr(0, positive.find('.')))) {
        const Wide whole = unitsOf(absWide(roundTo(raw, 0)));
        const std::string digits = whole == 0 ? std::string("0") : digitsOf(whole);
        if (raw <= 0 || fractionOf(absWide(raw)) != 0 || digits.size() != slotCount)
            return (raw < 0 && whole != 0 ? "-" : "") + digits;
    }

    const std::size_t point = section.find('.');
    const std::string intPart = section.substr(0, point);
    const std::string fracPart = point == std::string::npos ? std::string() : section.substr(point + 1);

    // Whole digits fill the slots right to left; the leftmost slot takes any that remain.
    const std::string whole = unitsOf(value) == 0 ? std::string() : digitsOf(unitsOf(value));
    std::string out;
    std::size_t next = whole.size();  // digits of `whole` not yet placed are [0, next)
    std::size_t leftmostSlot = std::string::npos;
    for (std::size_t i = 0; i < intPart.size(); ++i)
        if (isDigitSlot(intPart[i])) { leftmostSlot = i; break; }
    for (std::size_t k = intPart.size(); k-- > 0;) {
        const char c = intPart[k];
        if (!isDigitSlot(c)) {
            out.push_back(c);
            continue;
        }
        if (next > 0) {
            if (k == leftmostSlot) {
                for (std::size_t j = next; j-- > 0;) out.push_back(whole[j]);
                next = 0;
            } else {
                out.push_back(whole[--next]);
            }
        } else if (c == '0' || c == '9') {
            out.push_back('0');
        } else if (c == 'Z') {
            out.push_back(' ');
        }
    }
    std::reverse(out.begin(), out.end());
    if (next > 0) out += whole.substr(0, next);  // a picture without whole-digit slots
    out.insert(0, prefix);

    if (point != std::string::npos) {
        std::string frac = digitsOf(fractionOf(value));
        frac.insert(0, static_cast<std::size_t>(kScaleDigits) - frac.size(), '0');
        frac.append(static_cast<std::size_t>(std::max(0, decimals - kScaleDigits)), '0');
        std::string tail;
        std::size_t used = 0;
        // Where each placed digit went, to drop trailing zeros of optional ("#") slots.
        std::vector<std::pair<std::size_t, char>> placed;
        for (char c : fracPart) {
            if (isDigitSlot(c)) {
                placed.emplace_back(tail.size(), c);
                tail.push_back(frac[used++]);
            } else {
                tail.push_back(c);
            }
        }
        while (!placed.empty() && placed.back().second == '#' && tail[placed.back().first] == '0') {
            tail.erase(placed.back().first, 1);
            placed.pop_back();
        }
        out += decimalSeparator;
        out += tail;
    }
    return out;
}

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

std::string FormatFixed(Money value, int width, int decimals) {
    return formatFixedRaw(value.raw(), width, decimals);
}

std::string FormatFixed(std::int64_t value, int width, int decimals) {
    return formatFixedRaw(Wide(value) * pow10(kScaleDigits), width, decimals);
}

std::string FormatFixed(const std::string& text, int, int) { return text; }

std::string FormatPicture(Money value, const std::string& picture, char decimalSeparator) {
    return formatPictureRaw(value.raw(), picture, decimalSeparator);
}

std::string FormatPicture(std::int64_t value, const std::string& picture, char decimalSeparator) {
    return formatPictureRaw(Wide(value) * pow10(kScaleDigits), picture, decimalSeparator);
}

std::string FormatDateText(Date date, const std::string& picture) {
    if (date.isEmpty()) return {};
    // The two pictures of the screens, reports and files, written without reading the picture.
    const bool fourDigits = picture == "dd/mm/yyyy";
    if ((fourDigits || picture == "dd/mm/yy") && date.year() >= 0 && date.year() <= 9999) {
        char text[10] = {'0', '0', '/', '0', '0', '/', '0', '0', '0', '0'};
        auto put = [&](int at, int value, int digits) {
            for (int k = digits - 1; k >= 0; --k, value /= 10)
                text[at + k] = static_cast<char>('0' + value % 10);
        };
        put(0, date.day(), 2);
        put(3, date.month(), 2);
        put(6, fourDigits ? date.year() : date.year() % 100, fourDigits ? 4 : 2);
        return std::string(text, fourDigits ? 10 : 8);
    }
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        auto at = [&](const char* token) {
            const std::size_t n = std::char_traits<char>::length(token);
            if (i + n > picture.size()) return false;
            for (std::size_t k = 0; k < n; ++k)
                if (std::tolower(static_cast<unsigned char>(picture[i + k])) != token[k]) return false;
            return true;
        };
        if (at("yyyy")) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d", date.year());
            out += buf;
            i += 4;
        } else if (at("yy")) {
            out += twoDigits(date.year() % 100);
            i += 2;
        } else if (at("mm")) {
            out += twoDigits(date.month());
            i += 2;
        } else if (at("dd")) {
            out += twoDigits(date.day());
            i += 2;
        } else {
            out.push_back(picture[i++]);
        }
    }
    return out;
}

ParsedDate ParseDateText(const std::string& text, const std::string& picture) {
    const std::string t = Trim(text);
    if (t.empty()) return {EmptyDate, true};
    const ParsedDate bad{EmptyDate, false};

    // The order of day, month and year and the width of each, from the picture.
    struct Slot { char kind; std::size_t width; };
    std::vector<Slot> order;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(picture[i])));
        if (c != 'd' && c != 'm' && c != 'y') { ++i; continue; }
        std::size_t n = 0;
        while (i < picture.size() && std::tolower(static_cast<unsigned char>(picture[i])) == c) { ++i; ++n; }
        order.push_back({c, c == 'y' ? (n >= 3 ? 4u : 2u) : 2u});
    }
    if (order.size() != 3) return bad;

    std::vector<std::string> groups;
    std::string current;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            current.push_back(c);
        } else if (c == '/' || c == '-' || c == '.' || c == ' ') {
            if (current.empty()) return bad;
            groups.push_back(current);
            current.clear();
        } else {
            return bad;
        }
    }
    if (current.empty()) return bad;
    groups.push_back(current);
    if (groups.size() == 1) {  // typed without separators: "25122024" by the picture's widths
        const std::string all = groups[0];
        groups.clear();
        std::size_t pos = 0;
        for (std::size_t k = 0; k < order.size(); ++k) {
            std::size_t w = order[k].width;
            if (k == order.size() - 1) w = all.size() - std::min(pos, all.size());
            if (pos + w > all.size() || w == 0) return bad;
            groups.push_back(all.substr(pos, w));
            pos += w;
        }
    }
    if (groups.size() != 3) return bad;

    int day = 0, month = 0, year = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (groups[k].size() > 4) return bad;
        const int v = std::stoi(groups[k]);
        if (order[k].kind == 'd') day = v;
        else if (order[k].kind == 'm') month = v;
        else year = groups[k].size() <= 2 ? (v <= 39 ? 2000 + v : 1900 + v) : v;
    }
    if (!Date::isValid(year, month, day)) return bad;
    return {Date(year, month, day), true};
}

namespace {
// Where a number's text keeps its decimals, and which character groups its thousands. Of "."
// and "," the one written last separates the decimals when both are written, and a single one
// does when only one is; one written more than once groups thousands ("1.234.567,89",
// "1,234,567.89", "1.234.567"). Thousands come in groups of three digits after the first.
struct NumberShape {
    std::string whole;     // the digits before the decimals, without thousands separators
    std::string fraction;  // the digits after them
    bool hasDecimalSeparator = false;  // even with no digit after it ("12.")
    bool ok = false;
};

bool AllDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

NumberShape ShapeOf(const std::string& t) {
    const auto dots = std::count(t.begin(), t.end(), '.');
    const auto commas = std::count(t.begin(), t.end(), ',');
    std::size_t decimalAt = std::string::npos;
    char thousands = 0;
    if (dots > 0 && commas > 0) {
        decimalAt = std::max(t.rfind('.'), t.rfind(','));
        thousands = t[decimalAt] == '.' ? ',' : '.';
        if ((t[decimalAt] == '.' ? dots : commas) > 1) return {};
    } else if (dots == 1 || commas == 1) {
        decimalAt = t.find(dots == 1 ? '.' : ',');
    } else if (dots > 1 || commas > 1) {
        thousands = dots > 1 ? '.' : ',';
    }
    NumberShape shape;
    shape.hasDecimalSeparator = decimalAt != std::string::npos;
    const std::string wholeText = t.substr(0, decimalAt);
    shape.fraction = decimalAt == std::string::npos ? std::string() : t.substr(decimalAt + 1);
    if (!AllDigits(shape.fraction)) return {};
    if (thousands == 0) {
        if (!AllDigits(wholeText)) return {};
        shape.whole = wholeText;
    } else {
        std::size_t from = 0;
        for (bool first = true;; first = false) {
            const std::size_t to = wholeText.find(thousands, from);
            const std::string group = wholeText.substr(from, to == std::string::npos ? to : to - from);
            if (!AllDigits(group) || group.empty() || group.size() > 3 || (!first && group.size() != 3)) return {};
            shape.whole += group;
            if (to == std::string::npos) break;
            from = to + 1;
        }
    }
    shape.ok = !shape.whole.empty() || !shape.fraction.empty();
    return shape;
}
}  // namespace

ParsedNumber ParseNumberText(const std::string& text, int digits, int decimals) {
    decimals = std::clamp(decimals, 0, kScaleDigits);
    const int wholeDigits = std::max(digits - decimals, 0);
    std::string t = Trim(text);
    if (t.empty()) return {};

    bool negative = false;
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    const NumberShape shape = ShapeOf(t);
    if (!shape.ok) return {.value = {}, .readable = false};  // not a number

    ParsedNumber refused{.value = {}, .readable = false};
    // A whole-number box has no decimals to separate: "3," is a fraction cut short, not 3.
    refused.tooManyDecimals = shape.fraction.size() > static_cast<std::size_t>(decimals) ||
                              (decimals == 0 && shape.hasDecimalSeparator);
    const auto firstSignificant = shape.whole.find_first_not_of('0');
    const std::size_t significantWhole =
        firstSignificant == std::string::npos ? 0 : shape.whole.size() - firstSignificant;
    // Beyond 15 whole digits no Money holds it, whatever the box says.
    refused.tooManyWholeDigits = significantWhole > static_cast<std::size_t>(std::min(wholeDigits, 15));
    if (refused.tooManyDecimals || refused.tooManyWholeDigits) return refused;

    Wide whole = 0;
    for (char c : shape.whole) whole = whole * 10 + (c - '0');
    Wide frac = 0;
    for (char c : shape.fraction) frac = frac * 10 + (c - '0');
    for (std::size_t i = shape.fraction.size(); i < static_cast<std::size_t>(kScaleDigits); ++i) frac *= 10;

    const Wide raw = whole * pow10(kScaleDigits) + frac;
    if (raw > Wide(INT64_MAX)) {  // a box of more whole digits than a Money holds
        refused.tooManyWholeDigits = true;
        return refused;
    }
    return {.value = Money::fromRaw(static_cast<std::int64_t>(negative ? -raw : raw))};
}

ParsedNumber ParseIdNumberText(const std::string& text, int digits) {
    const std::string t = Trim(text);
    std::string number;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9')
            number += c;
        else if (c != '-' || i == 0 || i + 1 == t.size() || t[i + 1] < '0' || t[i + 1] > '9')
            return {.value = {}, .readable = false};  // a dash separates two digits, nothing else
    }
    const auto firstSignificant = number.find_first_not_of('0');
    const std::size_t significant = firstSignificant == std::string::npos ? 0 : number.size() - firstSignificant;
    if (significant > static_cast<std::size_t>(std::clamp(digits, 0, 15)))
        return {.value = {}, .readable = false, .tooManyWholeDigits = true};
    std::int64_t units = 0;
    for (std::size_t i = firstSignificant == std::string::npos ? number.size() : firstSignificant; i < number.size(); ++i)
        units = units * 10 + (number[i] - '0');
    return {.value = Money::fromUnits(units)};
}

std::string PeriodText(int year, int month, int sequence) {
    return FormatFixed(std::int64_t{year}, 4, 0) + "/" + (month >= 0 && month < 100 ? twoDigits(month)
                                                            : FormatFixed(std::int64_t{month}, 2, 0)) +
           "-" + FormatFixed(std::int64_t{sequence}, 1, 0);
}

// The number spelt by the digits of the period text (year, month, sequence), so a sequence of
// two digits gives the number of its first digit, as the text does.
std::int64_t PeriodNumber(int year, int month, int sequence) {
    std::int64_t number = 0;
    for (char c : PeriodText(year, month, sequence))
        if (c >= '0' && c <= '9')
            number = number * 10 + (c - '0');
    return number;
}

std::string TrimRight(const std::string& text) { return std::string(TrimRightView(text)); }

std::string_view TrimRightView(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string Trim(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    const std::size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

std::string ToUpper(const std::string& text) {
    // Plain ASCII, most texts, without the round trip through QString that other letters need.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string upper = text;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return upper;
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper().toStdString();
}

}  // namespace tarvi
