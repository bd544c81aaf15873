// Number and date texts: the fixed-width texts of files, the display pictures of screens,
// and the parsing of what a person typed into a box.
#pragma once

#include "common/Date.h"
#include "common/Money.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvi {

// Rounds half up to `decimals`, writes "." as decimal point, right-aligns in `width` blanks.
// When the number does not fit, fewer decimals are used, then it is rounded to tens,
// hundreds... and the text keeps its leftmost `width` characters (123456789, 8 -> "12345679").
std::string FormatFixed(Money value, int width, int decimals);
std::string FormatFixed(std::int64_t value, int width, int decimals);
// Texts pass unchanged.
std::string FormatFixed(const std::string& text, int width, int decimals);

// A number by a display picture such as "0.00;-.00", "###0;-##0", "##-########-0",
// "######0.00;-#####0.00", "ZZZ9" ... with "." as decimal point (or `decimalSeparator`
// on reports). The part after ";" is the picture for negative values. A picture whose digits a
// literal splits into groups ("##-########-0", a CUIT) shows only a positive whole number of
// exactly its digits that way; any other number shows plain ("123", "-20123456789", "0").
std::string FormatPicture(Money value, const std::string& picture, char decimalSeparator = '.');
std::string FormatPicture(std::int64_t value, const std::string& picture, char decimalSeparator = '.');

// Empty text for EmptyDate, else by the picture ("dd/mm/yyyy", "dd/mm/yy").
std::string FormatDateText(Date date, const std::string& picture = "dd/mm/yyyy");

// Blank text gives EmptyDate and ok; day, month and year by their places in the picture;
// two-digit years 00-39 are 2000-2039 and 40-99 are 1940-1999; an impossible date gives
// EmptyDate and ok == false.
struct ParsedDate {
    Date date;
    bool ok = true;
};
ParsedDate ParseDateText(const std::string& text, const std::string& picture = "dd/mm/yyyy");

// The text of a numeric box of `digits` digits of which `decimals` are decimals: what every
// number box, its pasted text and its calculator's operands are read by.
// Of "." and "," the one written last separates the decimals and the other groups thousands
// ("1.234.567,89" and "1,234,567.89" are the same amount); a single one, written once, separates
// the decimals ("1234,5", "1234.5"); written more than once it groups thousands ("1.234.567").
// Bad text gives 0 and readable == false (a blank text reads as 0).
// A number the box cannot hold is no number of the box: readable == false, value 0, never cut,
// rounded nor clamped to the box's largest value:
//   - tooManyDecimals: written with more decimals than its box holds, since "150.000" in a box
//     of two decimals is the clerk's one hundred fifty thousand, not 150.00; a whole-number box
//     (0 decimals) takes no decimal separator at all, so "12.5", "12." and "3," are no code,
//     year or count, not 12 or 3 ("1.234.567", thousands, is);
//   - tooManyWholeDigits: more whole digits than the box holds ("1234567890" in a box of nine),
//     so a figure nobody wrote is never taken in its place.
struct ParsedNumber {
    Money value;
    bool readable = true;
    bool tooManyDecimals = false;
    bool tooManyWholeDigits = false;
};
ParsedNumber ParseNumberText(const std::string& text, int digits, int decimals);

// The text of an identification number (CUIT, CUIL, CDI) of at most `digits` digits: digits
// that dashes may separate ("20-12345678-6" and "20123456786" are the same number). Blank
// reads as 0. A sign, a dash with no digit on either side ("-20123456789", "20-", "20--1"),
// a "." or "," or any other character is no identification number (readable == false, value
// 0); more digits than `digits` is tooManyWholeDigits, never read as another number.
ParsedNumber ParseIdNumberText(const std::string& text, int digits);

// Period text "2024/03-0" (9 characters) and period number 2024030 (YYYYMMS).
std::string PeriodText(int year, int month, int sequence);
std::int64_t PeriodNumber(int year, int month, int sequence);

// Trailing blanks removed (the comparison of text keys).
std::string TrimRight(const std::string& text);
// The same without a copy: the text up to its last character that is not a blank.
std::string_view TrimRightView(std::string_view text);
std::string Trim(const std::string& text);
// Upper case of a UTF-8 text, accented letters and ñ included.
std::string ToUpper(const std::string& text);

}  // namespace tarvi
