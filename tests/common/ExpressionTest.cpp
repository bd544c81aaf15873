// The number boxes' calculator: exact over the whole line, rounded once to the box's decimals,
// refused beyond the box's whole digits and beyond the line a person writes; checked against
// exact fractions computed straight from random expression trees.
#include "common/Expression.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tarvi::test {
namespace {

enum class Refused { No, Unread, Decimals, WholeDigits, Length, Nesting };

struct Case {
    std::string text;
    int digits, decimals;
    std::int64_t raw;  // when read
    Refused refused = Refused::No;
};

void ExpectEvaluates(const Case& c) {
    SCOPED_TRACE(c.text.size() > 120 ? c.text.substr(0, 120) + "..." : c.text);
    const Evaluation r = EvaluateExpression(c.text, c.digits, c.decimals);
    EXPECT_EQ(r.readable, c.refused == Refused::No);
    EXPECT_EQ(r.tooManyDecimals, c.refused == Refused::Decimals);
    EXPECT_EQ(r.tooManyWholeDigits, c.refused == Refused::WholeDigits);
    EXPECT_EQ(r.tooLong, c.refused == Refused::Length);
    EXPECT_EQ(r.tooDeep, c.refused == Refused::Nesting);
    EXPECT_EQ(r.value.raw(), c.refused == Refused::No ? c.raw : 0);
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int k = 0; k < times; ++k)
        text += piece;
    return text;
}

// (((...1...))) with `depth` parentheses around the 1.
std::string Nested(int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); }

TEST(Expression, EvaluatesExactlyAndRoundsOnceToTheBoxsDecimals) {
    using enum Refused;
    const Case cases[] = {
        {"1+2*3", 12, 2, 70000},         {"(1+2)*3", 12, 2, 90000},        {"10/4", 12, 2, 25000},
        {"-3+1", 12, 2, -20000},         {"2,5*2", 12, 2, 50000},          {"1/0", 12, 2, 0, Unread},
        {"1+", 12, 2, 0, Unread},        {"abc", 12, 2, 0, Unread},        {"(1", 12, 2, 0, Unread},
        {"1.234,5*2", 12, 2, 24690000},  {"1,234.5+0,5", 12, 2, 12350000}, {"1.2.3", 12, 2, 0, Unread},
        {"150.000*2", 12, 2, 0, Decimals}, {"0,005+1", 12, 2, 0, Decimals},
        {"150.000,00*2", 12, 2, 3000000000},
        {"1/3*3", 12, 2, 10000},         {"2/3", 12, 2, 6700},             {"-2/3", 12, 2, -6700},
        {"0,125*1", 12, 3, 1250},        {"0,01/2", 12, 2, 100},           {"-0,01/2", 12, 2, -100},
        {"0,1+0,2", 12, 2, 3000},        {"10/4", 4, 0, 30000},            {"2,5*2", 4, 0, 0, Decimals},
        {"9999+1", 4, 0, 0, WholeDigits}, {"99999", 4, 0, 0, WholeDigits}, {"9999,994", 6, 3, 0, WholeDigits},
        {"9999,995-0,001", 6, 2, 0, Decimals}, {"999,99+0,005*1", 5, 2, 0, Decimals},
        {"999,99+0,01/2", 5, 2, 0, WholeDigits},  // 999.995 rounds to 1000.00: beyond three whole digits
        {"--5", 12, 2, 50000},           {"- + -(2) * -3", 12, 2, -60000},
        {"922337203685477", 15, 0, 9223372036854770000},
        // The widest figures a Money holds, either sign, and one past them, whatever the width of
        // a long on the system.
        {"-922337203685477", 15, 0, -9223372036854770000},
        {"922337203685477,5807", 19, 4, INT64_MAX},
        {"-922337203685477,5807-0,0001", 19, 4, INT64_MIN},
        {"922337203685477,5807+0,0001", 19, 4, 0, WholeDigits},
        {"-922337203685477,5807-0,0002", 19, 4, 0, WholeDigits},
        {"4294967296*2", 12, 0, 85899345920000},  // across the 32-bit halves
        {"-4294967295", 12, 0, -42949672950000},
        {"99999999*99999999*99999999*99999999*99999999", 8, 0, 0, WholeDigits},
        // Figures beyond any 128-bit integer on the way: the result is exact, or refused when the
        // box cannot hold it, never wrapped round.
        {"99999999*99999999*99999999*99999999*99999999/99999999/99999999/99999999/99999999", 8, 0,
         999999990000},
        {"2147483648*2147483648*2147483648*2147483648+1", 11, 0, 0, WholeDigits},
        {"849999999999*1000000000000*1000000000000+999954476816*1000000000000+101934777165", 15, 2, 0,
         WholeDigits},  // about 8.5e35
        {"(2147483648*2147483648*2147483648*2147483648*6-1)/(2147483648*2147483648*2147483648*2147483648*6)",
         11, 0, 10000},
        {"1/(99999999*99999999*99999999*99999999*99999999)*99999999*99999999*99999999*99999999*99999999*2,5",
         12, 2, 25000},
        {"9999999999999*9999999999999*9999999999999/9999999999999/9999999999999", 15, 2, 99999999999990000},
    };
    for (const auto& c : cases)
        ExpectEvaluates(c);
}

// Longer or deeper than a person writes: refused before any reading, whatever the line holds, so
// a pasted line of thousands of parentheses or signs is said, never a crash.
TEST(Expression, RefusesALineLongerOrDeeperThanAPersonWrites) {
    using enum Refused;
    const Case cases[] = {
        {Repeated("1+", 99) + "1", 11, 0, 1000000},                // 199 characters
        {Repeated("1+", 99) + "10", 11, 0, 1090000},               // 200
        {Repeated("1+", 100) + "1", 11, 0, 0, Length},             // 201
        {Repeated("1+", 99) + "1" + std::string(2, ' '), 11, 0, 0, Length},
        {Repeated("ñ", 150), 11, 0, 0, Unread},                    // 150 characters, 300 bytes
        {Repeated("ñ", 201), 11, 0, 0, Length},
        {std::string(199, '-') + "5", 12, 2, -50000},
        {std::string(200, '-') + "5", 12, 2, 0, Length},
        {std::string(100000, '('), 12, 2, 0, Length},
        {std::string(100000, '-') + "5", 12, 2, 0, Length},
        {Nested(50), 12, 2, 10000},
        {Nested(51), 12, 2, 0, Nesting},
        {std::string(51, '(') + "1", 12, 2, 0, Nesting},
        {Repeated("(1)+", 40) + "(1)", 12, 2, 410000},
        {Repeated("((1))+", 30), 12, 2, 0, Unread},
        {")" + Nested(50), 12, 2, 0, Unread},
        {")" + Nested(51), 12, 2, 0, Nesting},
    };
    for (const auto& c : cases)
        ExpectEvaluates(c);

    const auto said = [](const std::string& line) { return ExpressionLimitRefusal(EvaluateExpression(line, 12, 2)); };
    EXPECT_EQ(said(std::string(201, '1')), "Cuenta inválida: admite hasta 200 caracteres.");
    EXPECT_EQ(said(Nested(51)), "Cuenta inválida: admite hasta 50 paréntesis anidados.");
    EXPECT_EQ(said("1/0"), "");
    EXPECT_EQ(said("1234567890123"), "");
}

mpz_class PowerOfTen(std::size_t exponent) {
    mpz_class power = 1;
    for (std::size_t k = 0; k < exponent; ++k)
        power *= 10;
    return power;
}

// Random lines of numbers written as a box reads them, + - * /, parentheses and unary minus,
// each with its exact value computed straight from its tree (none when it divides by zero).
class RandomLines {
public:
    struct Line {
        std::string text;
        std::optional<mpq_class> value;
        bool pastWideInts = false;  // a figure on the way needs more than a signed 128-bit integer
    };

    RandomLines(unsigned seed, int whole, int decimals) : random_(seed), whole_(whole), decimals_(decimals) {}

    Line next() {
        for (;;) {
            pastWideInts_ = false;
            Piece piece = expression(pick(1, 5));
            if (piece.text.size() <= static_cast<std::size_t>(kMaxExpressionCharacters))
                return {std::move(piece.text), std::move(piece.value), pastWideInts_};
        }
    }

private:
    // precedence: 1 a sum, 2 a product, 3 a signed factor, 4 a number.
    struct Piece {
        std::string text;
        int precedence;
        std::optional<mpq_class> value;
    };

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool oneIn(int n) { return pick(1, n) == 1; }

    std::string digits(int count) {
        std::string text;
        for (int k = 0; k < count; ++k)
            text += static_cast<char>('0' + pick(k == 0 ? 1 : 0, 9));
        return text;
    }

    // Up to the box's whole digits and decimals, with either decimal separator; thousands
    // grouped by the other only where the box reads them so: beside a decimal separator, or
    // more than one of them.
    Piece number() {
        const std::string whole = oneIn(8) ? "0" : digits(oneIn(2) ? whole_ : pick(1, whole_));
        std::string fraction = digits(pick(0, decimals_));
        if (!fraction.empty() && oneIn(3))
            fraction[0] = '0';
        mpq_class value(mpz_class(whole + fraction, 10), PowerOfTen(fraction.size()));
        value.canonicalize();
        const bool commaDecimals = oneIn(2);
        const char point = commaDecimals ? ',' : '.';
        const char thousands = commaDecimals ? '.' : ',';
        std::string text;
        if (whole.size() > (fraction.empty() ? 6u : 3u) && !oneIn(3)) {
            for (std::size_t k = 0; k < whole.size(); ++k) {
                if (k > 0 && (whole.size() - k) % 3 == 0)
                    text += thousands;
                text += whole[k];
            }
        } else {
            text = whole;
        }
        if (!fraction.empty())
            text += point + fraction;
        return {text, 4, value};
    }

    std::string within(const Piece& piece, int precedence) {
        return piece.precedence < precedence || oneIn(10) ? "(" + piece.text + ")" : piece.text;
    }

    void note(const mpq_class& value) {
        if (mpz_sizeinbase(value.get_num_mpz_t(), 2) > 127 || mpz_sizeinbase(value.get_den_mpz_t(), 2) > 127)
            pastWideInts_ = true;
    }

    Piece expression(int depth) {
        if (depth == 0 || oneIn(4))
            return number();
        if (oneIn(6)) {
            const Piece operand = expression(depth - 1);
            std::optional<mpq_class> value;
            if (operand.value)
                value = -*operand.value;
            return {"-" + within(operand, 3), 3, value};
        }
        const char op = "+-*/"[pick(0, 3)];
        const int precedence = op == '+' || op == '-' ? 1 : 2;
        const Piece left = expression(depth - 1);
        const Piece right = expression(depth - 1);
        const std::string spaced = oneIn(6) ? std::string(" ") + op + " " : std::string(1, op);
        // Left to right: the right operand of a - or a / is parenthesised when it is one of its own kind.
        const std::string text = within(left, precedence) + spaced + within(right, precedence + 1);
        std::optional<mpq_class> value;
        if (left.value && right.value && !(op == '/' && *right.value == 0)) {
            const mpq_class& a = *left.value;
            const mpq_class& b = *right.value;
            value = op == '+' ? mpq_class(a + b) : op == '-' ? mpq_class(a - b) : op == '*' ? mpq_class(a * b)
                                                                                          : mpq_class(a / b);
            note(*value);
        }
        return {text, precedence, value};
    }

    std::mt19937 random_;
    int whole_;
    int decimals_;
    bool pastWideInts_ = false;
};

// The nearest count of 10^-decimals to `value`, a half away from zero: floor(|value| * 10^d + 1/2).
mpz_class RoundedCount(const mpq_class& value, int decimals) {
    const mpq_class shifted = abs(value) * PowerOfTen(static_cast<std::size_t>(decimals)) + mpq_class(1, 2);
    mpz_class count;
    mpz_fdiv_q(count.get_mpz_t(), shifted.get_num_mpz_t(), shifted.get_den_mpz_t());
    return sgn(value) < 0 ? mpz_class(-count) : count;
}

// Each random line gives the rounded exact figure, or is refused as beyond the box's whole
// digits when that figure is, or as unreadable when it divides by zero.
TEST(Expression, AgreesWithExactFractionsOnRandomLines) {
    const struct {
        int digits, decimals;
    } shapes[] = {{11, 0}, {15, 2}, {12, 3}, {5, 2}};
    constexpr int kLinesPerShape = 2500;
    int fitting = 0, fittingPastWideInts = 0, beyond = 0, byZero = 0;
    std::vector<std::string> wrong;
    for (const auto& shape : shapes) {
        RandomLines lines(20240601u + static_cast<unsigned>(shape.digits * 10 + shape.decimals),
                          shape.digits - shape.decimals, shape.decimals);
        for (int n = 0; n < kLinesPerShape; ++n) {
            const RandomLines::Line line = lines.next();
            const Evaluation r = EvaluateExpression(line.text, shape.digits, shape.decimals);
            const std::string where =
                "[" + std::to_string(shape.digits) + "," + std::to_string(shape.decimals) + "] " + line.text;
            if (r.tooManyDecimals || r.tooLong || r.tooDeep) {
                wrong.push_back(where + ": refused for its writing");
                continue;
            }
            if (!line.value) {
                ++byZero;
                if (r.readable || r.tooManyWholeDigits)
                    wrong.push_back(where + ": divides by zero, not refused as unreadable");
                continue;
            }
            const mpz_class count = RoundedCount(*line.value, shape.decimals);
            if (abs(count) >= PowerOfTen(static_cast<std::size_t>(shape.digits))) {
                ++beyond;
                if (r.readable || !r.tooManyWholeDigits)
                    wrong.push_back(where + ": beyond the box, not refused so");
                continue;
            }
            ++fitting;
            fittingPastWideInts += line.pastWideInts ? 1 : 0;
            const mpz_class raw = count * PowerOfTen(static_cast<std::size_t>(4 - shape.decimals));
            if (!r.readable || r.value.raw() != raw.get_si())
                wrong.push_back(where + ": gives " + (r.readable ? std::to_string(r.value.raw()) : "a refusal") +
                                ", not " + raw.get_str());
        }
    }
    EXPECT_EQ(wrong.size(), 0u) << "first: " << (wrong.empty() ? "" : wrong.front())
                                << (wrong.size() > 1 ? "\nlast: " + wrong.back() : "");
    // Lines of every kind, so the agreement says something.
    EXPECT_GT(fitting, 4000);
    EXPECT_GT(beyond, 1000);
    EXPECT_GT(byZero, 100);
    EXPECT_GT(fittingPastWideInts, 20);
}

}  // namespace
}  // namespace tarvi::test
