#include "common/TaxId.h"

#include "common/Format.h"

namespace tarvi {

namespace {

constexpr int kWeights[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};

int digitAt(const std::string& s, std::size_t i) {
    const char c = i < s.size() ? s[i] : '0';
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

int checkFromRemainder(int sum) {
    const int r = sum % 11;
    return r == 0 ? 0 : 11 - r;
}

}  // namespace

TaxId::Verdict TaxId::check() const {
    if (digits_ < 20000000000LL)
        return Verdict::TooFewDigits;

    const std::string given = FormatFixed(digits_, 11, 0);
    int sum = 0;
    for (std::size_t i = 0; i < 10; ++i)
        sum += kWeights[i] * digitAt(given, i);

    // A first check digit of 10 is impossible; the revenue office's rule then takes 3 as the
    // second digit (men 20 -> 23, women 27 -> 23) and weighs the body again.
    const int first = checkFromRemainder(sum);
    const bool secondIsThree = first == 10;
    if (secondIsThree)
        sum = sum - 4 * digitAt(given, 1) + 12;
    const int check = checkFromRemainder(sum);

    std::string expected = given.substr(0, 10);
    if (secondIsThree)
        expected[1] = '3';
    // A check of 10 only arises when the second digit already is 3; it is written "1".
    expected += check == 10 ? '1' : static_cast<char>('0' + check);

    if (expected == given)
        return Verdict::Valid;
    if (given.compare(0, 10, expected, 0, 10) != 0)
        return Verdict::WrongNumber;
    return Verdict::WrongCheckDigit;
}

std::string TaxId::text() const { return FormatPicture(digits_, "##-########-0"); }

}  // namespace tarvi
