/*
 * Tests the tax identification number type: its dashed text form, the verdicts its check gives,
 * and a round trip through its money form back to the same number.
 */
#include "common/TaxId.h"

#include <gtest/gtest.h>

namespace tarvi {
namespace {

// The eleven digits split two, eight and one; leading zeros of the middle part stay, as
// 27000000010 shows.
TEST(TaxIdTest, TextIsDashedWithTheCheckDigitApart) {
    EXPECT_EQ(TaxId(20123456786).text(), "20-12345678-6");
    EXPECT_EQ(TaxId(27000000010).text(), "27-00000001-0");
}

TEST(TaxIdTest, CheckAndMoneyRoundTrip) {
    EXPECT_EQ(TaxId(20123456786).check(), TaxId::Verdict::Valid);
    EXPECT_EQ(TaxId(20123456781).check(), TaxId::Verdict::WrongCheckDigit);
    EXPECT_EQ(TaxId(20123456760).check(), TaxId::Verdict::WrongNumber);
    EXPECT_EQ(TaxId(0).check(), TaxId::Verdict::TooFewDigits);
    EXPECT_EQ(TaxId::fromMoney(TaxId(30712345671).asMoney()), TaxId(30712345671));
}

}  // namespace
}  // namespace tarvi
