// The CUIT box: its calculator and its blank for no CUIT.
#include "registries/ui/RegistryWidgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvi::registries {
namespace {

TEST(CuitBoxTest, TheCalculatorGetsTheNumberNotTheDashedText) {
    CuitBox box(QStringLiteral("edtGXVMaecuit"));
    box.show();
    // 20123456786 is shown split into 2, 8 and 1 digits with dashes.
    box.setCuit(Money::fromUnits(20123456786));
    ASSERT_EQ(box.text(), "20-12345678-6");
    // A right click opens the calculator, whose line gets the bare digits.
    QTest::mouseClick(&box, Qt::RightButton);
    ASSERT_NE(box.calculator(), nullptr);
    auto* line = box.calculator()->findChild<QLineEdit*>(QStringLiteral("calculatorLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "20123456786");
    emit line->returnPressed();
    // Accepting the calculator line writes its value back; processEvents lets pending events run
    // before the box is read.
    QApplication::processEvents();
    EXPECT_EQ(box.cuit(), Money::fromUnits(20123456786));
    EXPECT_EQ(box.text(), "20-12345678-6");
}

TEST(CuitBoxTest, NoCuitShowsAnEmptyBox) {
    CuitBox box(QStringLiteral("edtGXVMaecuit"));
    box.setCuit(Money::fromUnits(20123456786));
    // An empty TaxId clears the box instead of showing 0.
    box.setCuit(TaxId{});
    EXPECT_EQ(box.text(), "");
    EXPECT_TRUE(box.cuit().isZero());
}

}  // namespace
}  // namespace tarvi::registries
