#include "registries/Cuit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarvi::registries {
namespace {

struct CuitCase {
    std::int64_t number;
    CuitVerdict verdict;
};

void PrintTo(const CuitCase& c, std::ostream* os) { *os << c.number; }

class CuitCheck : public ::testing::TestWithParam<CuitCase> {};

TEST_P(CuitCheck, GivesTheVerdict) {
    EXPECT_EQ(PCUIT(Money::fromUnits(GetParam().number)), GetParam().verdict) << GetParam().number;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CuitCheck,
    ::testing::Values(
        // Below 20000000000: too few digits, zero and negatives included.
        CuitCase{0, CuitVerdict::TooFewDigits}, CuitCase{-20123456786, CuitVerdict::TooFewDigits},
        CuitCase{19999999999, CuitVerdict::TooFewDigits}, CuitCase{2012345678, CuitVerdict::TooFewDigits},
        // The smallest number that reaches the digit test (its check digit would be 1).
        CuitCase{20000000000, CuitVerdict::WrongCheckDigit},
        CuitCase{20000000001, CuitVerdict::Valid},
        // An ordinary number and the same with its last digit changed.
        CuitCase{20123456786, CuitVerdict::Valid}, CuitCase{20123456781, CuitVerdict::WrongCheckDigit},
        // Check digits on either side of 5.
        CuitCase{20987654318, CuitVerdict::Valid}, CuitCase{20987654313, CuitVerdict::WrongCheckDigit},
        // Remainder 0 passes only with check digit 0.
        CuitCase{20123456050, CuitVerdict::Valid}, CuitCase{20123456051, CuitVerdict::WrongCheckDigit},
        // Remainder 1 with a second digit other than 3: the body is wrong whatever the last digit;
        // with the second digit 3 and the recomputed check digit it passes.
        CuitCase{20123456760, CuitVerdict::WrongNumber}, CuitCase{20123456769, CuitVerdict::WrongNumber},
        CuitCase{27123456080, CuitVerdict::WrongNumber}, CuitCase{23123456769, CuitVerdict::Valid},
        // Second digit 3 and remainder 1: a check of 10 is written 1.
        CuitCase{23123456051, CuitVerdict::Valid}, CuitCase{23123456050, CuitVerdict::WrongCheckDigit},
        CuitCase{23123456059, CuitVerdict::WrongCheckDigit}));

TEST(CuitCheck, FractionsAreNeverValid) {
    EXPECT_NE(PCUIT(Money::fromUnits(20123456786) + Money::fromRaw(1)), CuitVerdict::Valid);
}

TEST(CuitCheck, EachRefusalHasItsMessageAndValidNone) {
    EXPECT_EQ(CuitMessage(CuitVerdict::TooFewDigits), "Cantidad de Digitos de Cuit Invalidos - Verifique.!!!!!!");
    EXPECT_EQ(CuitMessage(CuitVerdict::WrongNumber), "CUIT Erronea - Verifique Por Favor......!!!!!!!");
    EXPECT_EQ(CuitMessage(CuitVerdict::WrongCheckDigit), "Digito Verificador Erroneo - Verifique.....!!!!");
    EXPECT_EQ(CuitMessage(CuitVerdict::Valid), "");
}

TEST(CuitCheck, TellShowsExactlyOneMessageOnRefusalAndNoneOnValid) {
    ScriptedDialogs dialogs;
    EXPECT_TRUE(CheckCuitAndTell(dialogs, Money::fromUnits(20123456786)));
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_FALSE(CheckCuitAndTell(dialogs, Money::fromUnits(20123456781)));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Digito Verificador Erroneo - Verifique.....!!!!");
    EXPECT_EQ(dialogs.shown()[0].icon, BoxIcon::Information);
}

}  // namespace
}  // namespace tarvi::registries
