#include "common/Expression.h"

#include "common/Utf8.h"

#include <gmpxx.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

namespace tarvi {

namespace {

// The deepest nesting of parentheses in a line, as a reader going from its start meets them.
int Nesting(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    for (char c : text) {
        if (c == '(')
            deepest = std::max(deepest, ++depth);
        else if (c == ')')
            depth = std::max(depth - 1, 0);
    }
    return deepest;
}

// A 64-bit integer and a GMP integer, one into the other through 32-bit halves: GMP speaks in
// longs, which are 32 bits wide on some systems, so neither way goes through a long.
mpz_class FromInt64(std::int64_t v) {
    const bool negative = v < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    mpz_class z(static_cast<unsigned long>(magnitude >> 32));
    z <<= 32;
    z += static_cast<unsigned long>(magnitude & 0xffffffffu);
    return negative ? mpz_class(-z) : z;
}

// nullopt for a figure beyond a 64-bit integer.
std::optional<std::int64_t> ToInt64(const mpz_class& z) {
    static const mpz_class lowest = FromInt64(std::numeric_limits<std::int64_t>::min());
    static const mpz_class highest = FromInt64(std::numeric_limits<std::int64_t>::max());
    if (z < lowest || z > highest)
        return std::nullopt;
    const mpz_class magnitude = abs(z);
    mpz_class high;
    mpz_class low;
    mpz_fdiv_q_2exp(high.get_mpz_t(), magnitude.get_mpz_t(), 32);
    mpz_fdiv_r_2exp(low.get_mpz_t(), magnitude.get_mpz_t(), 32);
    const std::uint64_t bits = (static_cast<std::uint64_t>(high.get_ui()) << 32) | low.get_ui();
    // Modulo 2^64 into the signed type: the most negative figure included.
    return static_cast<std::int64_t>(sgn(z) < 0 ? 0 - bits : bits);
}

mpz_class PowerOfTen(int exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    return power;
}

// Recursive descent over + - * / and parentheses; each number is read as the box reads its
// text, with the box's digits and decimals. Only parentheses recurse (a run of signs is read in
// a loop), so its depth is the line's nesting, bounded before reading starts.
struct Reader {
    const std::string& s;
    int digits;
    int decimals;
    std::size_t i = 0;
    bool ok = true;
    bool tooManyDecimals = false;
    bool tooManyWholeDigits = false;

    void skip() {
        while (i < s.size() && s[i] == ' ')
            ++i;
    }
    bool at(char c) {
        skip();
        return i < s.size() && s[i] == c;
    }
    mpq_class number() {
        const std::size_t from = i;
        while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == ','))
            ++i;
        if (i == from) {
            ok = false;
            return {};
        }
        const ParsedNumber number = ParseNumberText(s.substr(from, i - from), digits, decimals);
        if (!number.readable) {
            ok = false;
            tooManyDecimals = tooManyDecimals || number.tooManyDecimals;
            tooManyWholeDigits = tooManyWholeDigits || number.tooManyWholeDigits;
            return {};
        }
        mpq_class value(FromInt64(number.value.raw()), FromInt64(Money::kScale));
        value.canonicalize();
        return value;
    }
    mpq_class factor() {
        bool negative = false;
        for (skip(); i < s.size() && (s[i] == '-' || s[i] == '+'); skip())
            negative = negative != (s[i++] == '-');
        mpq_class value;
        if (at('(')) {
            ++i;
            value = sum();
            if (ok && at(')'))
                ++i;
            else
                ok = false;
        } else {
            value = number();
        }
        return negative ? mpq_class(-value) : value;
    }
    mpq_class product() {
        mpq_class value = factor();
        while (ok && (at('*') || at('/'))) {
            const bool divide = s[i++] == '/';
            const mpq_class operand = factor();
            if (!ok)
                break;
            if (divide && operand == 0) {
                ok = false;  // a division by zero
                break;
            }
            value = divide ? mpq_class(value / operand) : mpq_class(value * operand);
        }
        return value;
    }
    mpq_class sum() {
        mpq_class value = product();
        while (ok && (at('+') || at('-'))) {
            const bool subtract = s[i++] == '-';
            const mpq_class operand = product();
            if (!ok)
                break;
            value = subtract ? mpq_class(value - operand) : mpq_class(value + operand);
        }
        return value;
    }
};

}  // namespace

Evaluation EvaluateExpression(const std::string& text, int digits, int decimals) {
    Evaluation refused;
    refused.readable = false;
    if (DecodeUtf8(text).size() > static_cast<std::size_t>(kMaxExpressionCharacters)) {
        refused.tooLong = true;
        return refused;
    }
    if (Nesting(text) > kMaxExpressionNesting) {
        refused.tooDeep = true;
        return refused;
    }
    decimals = std::clamp(decimals, 0, 4);
    Reader reader{text, digits, decimals};
    const mpq_class value = reader.sum();
    reader.skip();
    if (!reader.ok || reader.i != text.size()) {
        refused.tooManyDecimals = reader.tooManyDecimals;
        refused.tooManyWholeDigits = reader.tooManyWholeDigits;
        return refused;
    }
    // Rounded once, half away from zero, to a count of the box's last decimal.
    const mpz_class scaled = abs(value.get_num()) * PowerOfTen(decimals);
    mpz_class count = scaled / value.get_den();
    if (2 * (scaled % value.get_den()) >= value.get_den())
        ++count;
    // Beyond the box's whole digits, or beyond what a Money holds, as the box reads its text.
    const int whole = std::min(std::max(digits - decimals, 0), 15);
    const mpz_class raw = (sgn(value) < 0 ? mpz_class(-count) : count) * PowerOfTen(4 - decimals);
    const std::optional<std::int64_t> held = ToInt64(raw);
    if (count >= PowerOfTen(whole + decimals) || !held) {
        refused.tooManyWholeDigits = true;
        return refused;
    }
    Evaluation result;
    result.value = Money::fromRaw(*held);
    return result;
}

std::string ExpressionLimitRefusal(const Evaluation& evaluation) {
    if (evaluation.tooLong)
        return "Cuenta inválida: admite hasta " + std::to_string(kMaxExpressionCharacters) + " caracteres.";
    if (evaluation.tooDeep)
        return "Cuenta inválida: admite hasta " + std::to_string(kMaxExpressionNesting) + " paréntesis anidados.";
    return {};
}

}  // namespace tarvi
