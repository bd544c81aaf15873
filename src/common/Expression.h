// The number boxes' calculator: a line of numbers written as in the box (ParseNumberText),
// + - * / and parentheses, computed exactly and rounded once, half away from zero, to the box's
// decimals.
#pragma once

#include "common/Format.h"

#include <string>

namespace tarvi {

// The longest line and the deepest parentheses the calculator reads: more than a person writes,
// and a bound on the size of its figures and on the depth of its reading.
inline constexpr int kMaxExpressionCharacters = 200;
inline constexpr int kMaxExpressionNesting = 50;

// What the calculator makes of a line, read as the box reads its text: readable == false for a
// line that is no expression or divides by zero, with tooManyDecimals for an operand written
// with more decimals than the box holds and tooManyWholeDigits for an operand or a result beyond
// its whole digits. A line longer than kMaxExpressionCharacters (tooLong) or with parentheses
// nested deeper than kMaxExpressionNesting (tooDeep) is refused unread.
struct Evaluation : ParsedNumber {
    bool tooLong = false;
    bool tooDeep = false;
};

// Every figure on the way is an exact fraction of unbounded size, so a line whose result the box
// holds is computed exactly however large its intermediate figures ("1/3*3" is 1, a sum of cents
// is never a cent off), and one whose result it cannot hold is refused, never wrapped.
Evaluation EvaluateExpression(const std::string& text, int digits, int decimals);

// What the calculator says of a line it refused unread ("Cuenta inválida: admite hasta 200
// caracteres."); empty for any other line.
std::string ExpressionLimitRefusal(const Evaluation& evaluation);

}  // namespace tarvi
