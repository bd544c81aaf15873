// The CUIT box: typed with or without dashes, and its calculator.
#include "registries/ui/RegistryWidgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace tarvi::registries {
namespace {

struct CuitTextCase {
    const char* text;
    std::int64_t number;
};

void PrintTo(const CuitTextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CuitText : public ::testing::TestWithParam<CuitTextCase> {};

TEST_P(CuitText, DashesOnlySeparateTheDigits) {
    EXPECT_EQ(CuitFromText(GetParam().text), Money::fromUnits(GetParam().number));
}

INSTANTIATE_TEST_SUITE_P(Cases, CuitText,
                         ::testing::Values(CuitTextCase{"20-12345678-6", 20123456786},
                                           CuitTextCase{"20123456786", 20123456786},
                                           CuitTextCase{"  20-12345678-6 ", 20123456786},
                                           CuitTextCase{"2012345678-6", 20123456786},
                                           CuitTextCase{"-2-12345678-6", -2123456786},
                                           CuitTextCase{"", 0},
                                           CuitTextCase{"123456789012", 99999999999}));  // beyond 11 digits

TEST(CuitBoxTest, TheCalculatorGetsTheNumberNotTheDashedText) {
    CuitBox box(QStringLiteral("edtGXVMaecuit"));
    box.show();
    box.setCuit(Money::fromUnits(20123456786));
    ASSERT_EQ(box.text(), "20-12345678-6");
    QTest::mouseClick(&box, Qt::RightButton);
    ASSERT_NE(box.calculator(), nullptr);
    auto* line = box.calculator()->findChild<QLineEdit*>(QStringLiteral("calculatorLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "20123456786");
    emit line->returnPressed();
    QApplication::processEvents();
    EXPECT_EQ(box.cuit(), Money::fromUnits(20123456786));
    EXPECT_EQ(box.text(), "20-12345678-6");
}

TEST(CuitBoxTest, NoCuitShowsAnEmptyBox) {
    CuitBox box(QStringLiteral("edtGXVMaecuit"));
    box.setCuit(Money::fromUnits(20123456786));
    box.setCuit(TaxId{});
    EXPECT_EQ(box.text(), "");
    EXPECT_TRUE(box.cuit().isZero());
}

}  // namespace
}  // namespace tarvi::registries
