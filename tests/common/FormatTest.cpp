#include "common/Format.h"

#include <gtest/gtest.h>

using tarvi::Date;
using tarvi::Money;

namespace {

Money m(const char* text) {
    Money v;
    EXPECT_TRUE(Money::parse(text, v)) << text;
    return v;
}

TEST(FormatFixed, RoundsAlignsAndShrinksToFit) {
    struct Case { const char* value; int width, decimals; const char* expected; };
    const Case cases[] = {
        {"1.5", 8, 2, "    1.50"},     {"1.005", 6, 2, "  1.01"},      {"-1.005", 7, 2, "  -1.01"},
        {"12.345", 4, 2, "12.3"},       {"123.45", 4, 2, " 123"},       {"123.5", 3, 2, "124"},
        {"123456789", 8, 0, "12345679"}, {"10", 1, 0, "1"},              {"99", 1, 0, "1"},
        {"123456789", 7, 0, "1234568"}, {"0", 3, 0, "  0"},             {"0.0001", 6, 4, "0.0001"},
        {"2024", 4, 0, "2024"},         {"5", 0, 0, ""},                {"-5", 1, 0, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvi::FormatFixed(m(c.value), c.width, c.decimals), c.expected)
            << c.value << " w" << c.width << " d" << c.decimals;
}

TEST(FormatFixed, WholeNumbersAndTexts) {
    EXPECT_EQ(tarvi::FormatFixed(std::int64_t{7}, 4, 2), "7.00");
    EXPECT_EQ(tarvi::FormatFixed(std::int64_t{123456789}, 8, 0), "12345679");
    EXPECT_EQ(tarvi::FormatFixed(INT64_MAX, 3, 0), "922");
    EXPECT_EQ(tarvi::FormatFixed(std::string("ABC "), 2, 0), "ABC ");
}

TEST(FormatPicture, ScreenPictures) {
    struct Case { const char* value; const char* picture; const char* expected; };
    const Case cases[] = {
        {"1.12", "0.00;-.00", "1.12"},
        {"0.5", "0.00;-.00", "0.50"},
        {"-0.5", "0.00;-.00", "-.50"},
        {"0", "0.00;-.00", "0.00"},
        {"-0.001", "0.00;-.00", "0.00"},  // shown as zero, so not negative
        {"1234", "###0;-##0", "1234"},
        {"-12", "###0;-##0", "-12"},
        {"0", "###0;-##0", "0"},
        {"123456", "###0;-##0", "123456"},
        {"1234.565", "######0.00;-#####0.00", "1234.57"},
        {"-1234.565", "######0.00;-#####0.00", "-1234.57"},
        {"20123456789", "##-########-0", "20-12345678-9"},
        {"20123456789", "##-########-0;-#-########-0", "20-12345678-9"},
        {"1.2", "#0.0;-0.0", "1.2"},
        {"1.25", "#0.0;-0.0", "1.3"},
        {"1234.5", "ZZZZZZZZ9.99", "     1234.50"},
        {"0", "ZZZ9", "   0"},
        {"5", "#", "5"},
        {"0", "#", ""},
        {"7", "09", "07"},
        {"1.5", "0.##", "1.5"},
        {"2", "0.##", "2."},
        {"-3", "###0", "-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvi::FormatPicture(m(c.value), c.picture), c.expected) << c.value << " " << c.picture;
}

// The CUIT's picture dashes a positive number of its eleven digits; any other number shows as
// the plain whole number it is, never as a text no box would take back ("-12-3", "--0").
TEST(FormatPicture, TheCuitPictureDashesOnlyAnElevenDigitNumber) {
    const struct {
        std::int64_t value;
        const char* shown;
    } cases[] = {
        {20123456789, "20-12345678-9"}, {10000000000, "10-00000000-0"}, {99999999999, "99-99999999-9"},
        {123456789, "123456789"},       {9999999999, "9999999999"},     {123, "123"},
        {0, "0"},                       {-20123456789, "-20123456789"}, {-5, "-5"},
        {123456789012, "123456789012"},
    };
    for (const char* picture : {"##-########-0", "##-########-0;-#-########-0"})
        for (const auto& c : cases) {
            EXPECT_EQ(tarvi::FormatPicture(c.value, picture), c.shown) << c.value << " " << picture;
            EXPECT_EQ(tarvi::FormatPicture(Money::fromUnits(c.value), picture), c.shown) << c.value << " " << picture;
        }
    // Pictures of one run of digits are laid out as ever.
    EXPECT_EQ(tarvi::FormatPicture(std::int64_t{123}, "##########0"), "123");
    EXPECT_EQ(tarvi::FormatPicture(std::int64_t{-123}, "##########0;-#########0"), "-123");
}

TEST(FormatPicture, WholeNumbersAndReportSeparator) {
    EXPECT_EQ(tarvi::FormatPicture(std::int64_t{-42}, "#####0;-####0"), "-42");
    EXPECT_EQ(tarvi::FormatPicture(m("1234.5"), "######0.00;-#####0.00", ','), "1234,50");
}

TEST(DateText, FormatsByPicture) {
    EXPECT_EQ(tarvi::FormatDateText(Date(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(tarvi::FormatDateText(Date(2024, 3, 5), "dd/mm/yy"), "05/03/24");
    EXPECT_EQ(tarvi::FormatDateText(tarvi::EmptyDate), "");
}

TEST(DateText, ParsesByPictureWithPivotYear) {
    struct Case { const char* text; const char* picture; bool ok; Date date; };
    const Case cases[] = {
        {"05/03/2024", "dd/mm/yyyy", true, Date(2024, 3, 5)},
        {" 5/3/2024 ", "dd/mm/yyyy", true, Date(2024, 3, 5)},
        {"05/03/39", "dd/mm/yy", true, Date(2039, 3, 5)},
        {"05/03/40", "dd/mm/yy", true, Date(1940, 3, 5)},
        {"05/03/00", "dd/mm/yyyy", true, Date(2000, 3, 5)},
        {"05/03/99", "dd/mm/yyyy", true, Date(1999, 3, 5)},
        {"05032024", "dd/mm/yyyy", true, Date(2024, 3, 5)},
        {"050324", "dd/mm/yy", true, Date(2024, 3, 5)},
        {"2024-03-05", "yyyy/mm/dd", true, Date(2024, 3, 5)},
        {"", "dd/mm/yyyy", true, tarvi::EmptyDate},
        {"   ", "dd/mm/yyyy", true, tarvi::EmptyDate},
        {"01/01/0100", "dd/mm/yyyy", true, tarvi::EmptyDate},
        {"29/02/2024", "dd/mm/yyyy", true, Date(2024, 2, 29)},
        {"29/02/2023", "dd/mm/yyyy", false, tarvi::EmptyDate},
        {"31/04/2024", "dd/mm/yyyy", false, tarvi::EmptyDate},
        {"32/01/2024", "dd/mm/yyyy", false, tarvi::EmptyDate},
        {"01/13/2024", "dd/mm/yyyy", false, tarvi::EmptyDate},
        {"00/01/2024", "dd/mm/yyyy", false, tarvi::EmptyDate},
        {"aa/01/2024", "dd/mm/yyyy", false, tarvi::EmptyDate},
        {"01//2024", "dd/mm/yyyy", false, tarvi::EmptyDate},
        {"01/01", "dd/mm/yyyy", false, tarvi::EmptyDate},
        {"01/01/2024/5", "dd/mm/yyyy", false, tarvi::EmptyDate},
        {"01/01/123456", "dd/mm/yyyy", false, tarvi::EmptyDate},
    };
    for (const auto& c : cases) {
        const auto parsed = tarvi::ParseDateText(c.text, c.picture);
        EXPECT_EQ(parsed.ok, c.ok) << c.text;
        EXPECT_EQ(parsed.date, c.date) << c.text;
    }
}

TEST(NumberText, Parses) {
    struct Case {
        const char* text;
        int digits, decimals;
        std::int64_t raw;
        bool tooManyWholeDigits;
        bool readable = true;
    };
    const Case cases[] = {
        {"123", 4, 0, 1230000, false},     {"1.23", 6, 2, 12300, false},      {"-1.23", 6, 2, -12300, false},
        {"1,5", 6, 2, 15000, false},       {"1,234.5", 8, 2, 12345000, false}, {"1,234,567", 8, 0, 12345670000, false},
        {"abc", 4, 0, 0, false, false},    {"", 4, 0, 0, false},             {"1.2.3", 6, 2, 0, false, false},
        {"-", 4, 0, 0, false, false},      {" 42 ", 4, 0, 420000, false},    {"0.015", 10, 4, 150, false},
        {"9999.99", 6, 2, 99999900, false}, {"0009999", 4, 0, 99990000, false},
        {"0.5", 2, 0, 0, false, false},  // a whole number's fraction is refused, never cut
        // More whole digits than the box holds: refused, never the box's largest value.
        {"12345", 4, 0, 0, true, false},   {"-12345", 4, 0, 0, true, false},  {"99999.99", 6, 2, 0, true, false},
        {"1234567890", 11, 2, 0, true, false}, {"1.234.567.890,12", 11, 2, 0, true, false},
        {"1000", 5, 2, 0, true, false},    {"123456789012345678901234567890123", 4, 0, 0, true, false},
        {"1234567890123456", 18, 0, 0, true, false},  // beyond what a Money holds
        {"922337203685477", 18, 0, 9223372036854770000, false}, {"922337203685478", 18, 0, 0, true, false},
        // As a clerk writes an amount: the separator written last keeps the decimals.
        {"1.234.567,89", 12, 2, 12345678900, false}, {"1,234,567.89", 12, 2, 12345678900, false},
        {"-1.234,5", 12, 2, -12345000, false},       {"1.234.567", 12, 2, 12345670000, false},
        {"1234,56", 12, 2, 12345600, false},         {",5", 6, 2, 5000, false},
        {"5.", 6, 2, 50000, false},
        // Texts that are no amount are refused, never read as 0.
        {"1.23.456", 12, 2, 0, false, false},        {"1,2345,678", 12, 2, 0, false, false},
        {"1.234,56,7", 12, 2, 0, false, false},      {"1,234.567.8", 12, 2, 0, false, false},
        {".", 6, 2, 0, false, false},                {"12-5", 6, 2, 0, false, false},
        {"--5", 6, 2, 0, false, false},              {"1 234", 6, 2, 0, false, false},
    };
    for (const auto& c : cases) {
        const auto parsed = tarvi::ParseNumberText(c.text, c.digits, c.decimals);
        EXPECT_EQ(parsed.value.raw(), c.raw) << c.text;
        EXPECT_EQ(parsed.tooManyWholeDigits, c.tooManyWholeDigits) << c.text;
        EXPECT_EQ(parsed.readable, c.readable) << c.text;
    }
}

// A number never loses decimals it was typed with: more than its box holds is no number of the
// box, so "150.000" (one hundred fifty thousand, as offices write it) is never 150.00, and a
// whole-number box (a code, a year) takes no fraction at all, nor a decimal separator with nothing
// after it: "12,5" is not 12 nor "3," 3. A box of three or four decimals (a rate) takes them;
// thousands written with a separator used more than once are thousands in every box.
TEST(NumberText, ANumberWithMoreDecimalsThanItsBoxHoldsIsRefused) {
    constexpr std::int64_t kNo = INT64_MIN;  // refused for too many decimals
    const struct {
        const char* text;
        std::int64_t raw[5];  // read in a box of 0, 1, 2, 3 and 4 decimals
    } cases[] = {
        {"150.000", {kNo, kNo, kNo, 1500000, 1500000}},
        {"250,000", {kNo, kNo, kNo, 2500000, 2500000}},
        {"1.234", {kNo, kNo, kNo, 12340, 12340}},
        {"0,005", {kNo, kNo, kNo, 50, 50}},
        {"-0,0125", {kNo, kNo, kNo, kNo, -125}},
        {"12,5", {kNo, 125000, 125000, 125000, 125000}},
        {"12.5", {kNo, 125000, 125000, 125000, 125000}},
        {"12,0", {kNo, 120000, 120000, 120000, 120000}},
        {"1.234.567,89", {kNo, kNo, 12345678900, 12345678900, 12345678900}},
        {"1,234,567.89", {kNo, kNo, 12345678900, 12345678900, 12345678900}},
        {"1.234.567", {12345670000, 12345670000, 12345670000, 12345670000, 12345670000}},
        {"1,234,567", {12345670000, 12345670000, 12345670000, 12345670000, 12345670000}},
        {"150.000,00", {kNo, kNo, 1500000000, 1500000000, 1500000000}},
        {"150000", {1500000000, 1500000000, 1500000000, 1500000000, 1500000000}},
        {"-2024", {-20240000, -20240000, -20240000, -20240000, -20240000}},
        {"12.", {kNo, 120000, 120000, 120000, 120000}},
        {"3,", {kNo, 30000, 30000, 30000, 30000}},
        {",5", {kNo, 5000, 5000, 5000, 5000}},
    };
    for (const auto& c : cases) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            SCOPED_TRACE(std::string(c.text) + " in a box of " + std::to_string(decimals) + " decimals");
            const auto parsed = tarvi::ParseNumberText(c.text, 15, decimals);
            const bool refused = c.raw[decimals] == kNo;
            EXPECT_EQ(parsed.readable, !refused);
            EXPECT_EQ(parsed.tooManyDecimals, refused);
            EXPECT_FALSE(parsed.tooManyWholeDigits);
            EXPECT_EQ(parsed.value.raw(), refused ? 0 : c.raw[decimals]);
        }
    }
}

// An identification number is its digits: dashes may separate them anywhere, nothing else may.
// A sign is no part of it and a separator that separates nothing is a slip, never read as 0.
TEST(IdNumberText, DashesOnlySeparateTheDigits) {
    constexpr std::int64_t kNo = -1;  // not read
    const struct {
        const char* text;
        std::int64_t units;
        bool tooManyDigits = false;
    } cases[] = {
        {"20-12345678-6", 20123456786}, {"20123456786", 20123456786}, {"  20-12345678-6 ", 20123456786},
        {"2012345678-6", 20123456786},  {"27-28413390-6", 27284133906}, {"", 0},
        {"00020123456786", 20123456786},  // leading zeros are no digits of the number
        {"-20123456789", kNo},          {"+20123456789", kNo},        {"-2-12345678-6", kNo},
        {"20-12345678-9.", kNo},        {"20.123.456.789", kNo},      {"20123456789-", kNo},
        {"20--12345678-9", kNo},        {"20 12345678 9", kNo},       {"-", kNo},
        {"2O123456789", kNo},
        {"123456789012", kNo, true},    {"1-23456789012", kNo, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = tarvi::ParseIdNumberText(c.text, 11);
        EXPECT_EQ(parsed.readable, c.units != kNo);
        EXPECT_EQ(parsed.tooManyWholeDigits, c.tooManyDigits);
        EXPECT_EQ(parsed.value, Money::fromUnits(c.units == kNo ? 0 : c.units));
    }
}

TEST(Period, TextAndNumber) {
    EXPECT_EQ(tarvi::PeriodText(2024, 3, 0), "2024/03-0");
    EXPECT_EQ(tarvi::PeriodText(2024, 12, 9), "2024/12-9");
    EXPECT_EQ(tarvi::PeriodText(2024, 12, 10), "2024/12-1");
    EXPECT_EQ(tarvi::PeriodNumber(2024, 3, 0), 2024030);
    EXPECT_EQ(tarvi::PeriodNumber(2024, 12, 2), 2024122);
    EXPECT_EQ(tarvi::PeriodNumber(2024, 12, 10), 2024121);  // the digits of "2024/12-1"
}

TEST(Texts, TrimAndUpperCase) {
    EXPECT_EQ(tarvi::TrimRight("  ab  "), "  ab");
    EXPECT_EQ(tarvi::Trim("  ab c  "), "ab c");
    EXPECT_EQ(tarvi::Trim("   "), "");
    EXPECT_EQ(tarvi::ToUpper("peña, ácido, útil, ü"), "PEÑA, ÁCIDO, ÚTIL, Ü");
    EXPECT_EQ(tarvi::ToUpper("abc123"), "ABC123");
}

}  // namespace
