// Sequences of panel events and the base and taxes each leaves.
#include "OperationsTestSupport.h"

#include <functional>

using namespace tarvi;
using namespace tarvi::test;
using operations::OperationValues;
using operations::PerceptionCalculator;
using operations::ScreenEffects;

namespace {

using Step = std::function<ScreenEffects(PerceptionCalculator&)>;

// Each Step wraps one panel event as a function of the calculator that returns the event's
// ScreenEffects. Code keeps only the effects of leaveCode and drops its parcels flag.
Step Code(int code) {
    return [code](PerceptionCalculator& c) { return c.leaveCode(code).effects; };
}
// Texts are parsed through M when the step runs, so a bad text fails inside the sequence.
Step Valuation(const char* v) {
    return [v](PerceptionCalculator& c) { return c.leaveValuation(M(v)); };
}
Step Base(const char* v) {
    return [v](PerceptionCalculator& c) { return c.leaveBase(M(v)); };
}
Step PerCent(const char* v) {
    return [v](PerceptionCalculator& c) { return c.leaveExemptionPercent(M(v)); };
}
Step Years(int n) {
    return [n](PerceptionCalculator& c) { return c.leaveYears(n); };
}
Step Grantors(int n) {
    return [n](PerceptionCalculator& c) { return c.leaveGrantors(n); };
}
Step Sujeto(int s) {
    return [s](PerceptionCalculator& c) { return c.leaveSujeto(s); };
}
Step FreeRate(const char* v) {
    return [v](PerceptionCalculator& c) { return c.leaveFreeRate(M(v)); };
}
Step FreeFixed(const char* v) {
    return [v](PerceptionCalculator& c) { return c.leaveFreeFixedAmount(M(v)); };
}
// In the cases, type 2 leaves base, computed tax and tax to perceive at 0.
Step FreeType(int t) {
    return [t](PerceptionCalculator& c) { return c.clickFreeType(t); };
}
Step Parcels(const char* v) {
    return [v](PerceptionCalculator& c) { return c.parcelsTotal(M(v)); };
}

// One sequence of events and the base, computed tax and tax to perceive it must leave. These are
// compared as parsed Money with pDetBImp, pDetImpCalc and pDetImpSel.
struct SequenceCase {
    const char* name;
    Date deed;
    std::vector<Step> steps;
    const char* base;
    const char* computed;
    const char* perceive;
    const char* caption = nullptr;  // Tit_impcalculado after the last event that set it
    const char* status = nullptr;   // the status bar's third panel
};

// The 9999 rows show that order does not matter. Base 1000 at 1.5 per cent gives 15, and 10 per
// cent off gives 13.5 whichever is left first. The minimum of an earlier code 30 does not apply:
// base 100 gives 1.5.
const Date k2024(2024, 5, 10);

// Code 30 on base 20000 falls to the minimum 500, and 50 per cent off leaves 250, while 60000 at
// rate 0.01 gives 600. Code 7 with valuation 1000 and 25 years takes factor 3, base 3000 and tax
// 30, and leaving the years again does not multiply twice. 101 years gives factor 0 and the
// minimum 5. Code 2 halves a valuation of 100000 to 50000, taxed 500, or 450 after 10 per cent,
// and a sujeto left afterwards restores 500.
const SequenceCase kCases[] = {
    {"minimum then exemption", k2024, {Code(30), Base("20000"), PerCent("50")}, "20000", "250", "250",
     "Importe Mínimo"},
    {"minimum alone", k2024, {Code(30), Base("20000")}, "20000", "500", "500", "Importe Mínimo"},
    {"rate above the minimum", k2024, {Code(30), Base("60000")}, "60000", "600", "600", "Imp. Calculado"},
    {"code 7 years factor", k2024, {Code(7), Valuation("1000"), Years(25)}, "3000", "30", "30"},
    {"code 7 years left twice", k2024, {Code(7), Valuation("1000"), Years(25), Years(25)}, "3000", "30", "30"},
    {"code 7 above 100 years", k2024, {Code(7), Valuation("1000"), Years(101)}, "0", "5", "5", "Importe Mínimo"},
    {"code 9 years", k2024, {Code(9), Valuation("1000"), Years(4)}, "4000", "40", "40"},
    {"code 9 years left twice", k2024, {Code(9), Valuation("1000"), Years(4), Years(4)}, "4000", "40", "40"},
    {"code 140 from 2016 without valuation", Date(2016, 3, 1), {Code(140), Years(5)}, "0", "600", "600"},
    {"code 140 in 2015 multiplier", Date(2015, 3, 1), {Code(140), Years(5)}, "0", "120", "240"},
    {"code 140 per cent 0 keeps the tax to perceive", Date(2015, 3, 1), {Code(140), Years(5), PerCent("0")}, "0",
     "600", "240"},
    {"code 140 with valuation", k2024, {Code(140), Valuation("1000"), Years(3)}, "360", "360", "360"},
    {"code 140 with valuation and per cent", k2024, {Code(140), Valuation("1000"), Years(3), PerCent("10")}, "360",
     "324", "324"},
    {"grantors then exemption", k2024, {Code(20), Grantors(3), PerCent("10")}, "0", "270", "270"},
    {"exemption then grantors", k2024, {Code(20), PerCent("10"), Grantors(3)}, "0", "270", "270"},
    {"grantors alone", k2024, {Code(20), Grantors(3)}, "0", "300", "300"},
    {"code 26 base", k2024, {Code(26), Base("10000")}, "10000", "50", "50", nullptr, "Base de Calculo 50%"},
    {"code 26 sujeto", k2024, {Code(26), Base("10000"), Sujeto(1)}, "10000", "50", "50", nullptr,
     "Base de Calculo 50%"},
    {"code 26 per cent", k2024, {Code(26), Base("10000"), PerCent("10")}, "10000", "45", "45", nullptr,
     "Base de Calculo 50%"},
    {"9999 base then rate", k2024, {Code(30), Code(9999), FreeType(1), Base("1000"), FreeRate("1.5")}, "1000", "15",
     "15"},
    {"9999 rate then base, no minimum", k2024, {Code(30), Code(9999), FreeType(1), FreeRate("1.5"), Base("100")},
     "100", "1.5", "1.5"},
    {"9999 exemption", k2024, {Code(9999), FreeType(1), Base("1000"), FreeRate("1.5"), PerCent("10")}, "1000", "13.5",
     "13.5"},
    {"9999 exemption before the rate", k2024, {Code(9999), FreeType(1), Base("1000"), PerCent("10"), FreeRate("1.5")},
     "1000", "13.5", "13.5"},
    {"9999 fixed amount", k2024, {Code(9999), FreeType(1), Base("1000"), FreeFixed("200")}, "0", "200", "200"},
    {"9999 fixed amount and sujeto", k2024, {Code(9999), FreeType(1), FreeFixed("200"), Sujeto(1)}, "0", "200",
     "200"},
    {"9999 not taxed", k2024, {Code(9999), FreeType(1), Base("1000"), FreeRate("1.5"), FreeType(2)}, "0", "0", "0"},
    {"real-estate per cent once", k2024, {Code(2), Valuation("100000"), PerCent("10")}, "50000", "450", "450"},
    {"real-estate sujeto clears the exemption", k2024, {Code(2), Valuation("100000"), PerCent("10"), Sujeto(1)},
     "50000", "500", "500"},
    {"parcels total", Date(2018, 4, 1), {Code(2), Parcels("100000")}, "50000", "500", "500", nullptr,
     "BI: 100000.00"},
    {"parcels total then sujeto", Date(2018, 4, 1), {Code(2), Parcels("100000"), Sujeto(1), Sujeto(1)}, "50000",
     "500", "500", nullptr, "BI: 100000.00"},
    {"parcels cancelled", Date(2018, 4, 1), {Code(2), Parcels("0")}, "0", "0", "0", nullptr, "BI:      0.00"},
    {"parcels of an untaxed code", Date(2018, 4, 1), {Code(31), Parcels("1000")}, "1000", "0", "0"},
};

}  // namespace

// Runs each case's steps on a fresh calculator, keeping the last Tit_impcalculado caption and
// status text any step set. A step that sets neither keeps the earlier ones.
TEST(EventSequenceTest, BaseAndTaxes) {
    CalcFixture f;
    for (const SequenceCase& c : kCases) {
        auto calc = f.make(c.deed);
        std::string caption, status;
        for (const Step& step : c.steps) {
            const ScreenEffects fx = step(*calc);
            if (auto it = fx.captions.find("Tit_impcalculado"); it != fx.captions.end())
                caption = it->second;
            if (fx.statusText)
                status = *fx.statusText;
        }
        EXPECT_EQ(calc->values().pDetBImp, M(c.base)) << c.name;
        EXPECT_EQ(calc->values().pDetImpCalc, M(c.computed)) << c.name;
        EXPECT_EQ(calc->values().pDetImpSel, M(c.perceive)) << c.name;
        // Caption and status are checked only when the case names one.
        if (c.caption) {
            EXPECT_EQ(caption, c.caption) << c.name;
        }
        if (c.status) {
            EXPECT_EQ(status, c.status) << c.name;
        }
    }
}

// YearsFactor is 1 at 1 and 10 years, 2 at 11, 3 at 25, 10 at 100 and 0 at 101. QuantityMultiplier
// is 1 at 1 and 3, 2 at 4, 20 at 58 and 60, and the quantity itself at 61 and 200.
TEST(EventSequenceTest, MultipliersAtTheirEdges) {
    const int years[][2] = {{1, 1}, {10, 1}, {11, 2}, {25, 3}, {100, 10}, {101, 0}};
    for (const auto& y : years)
        EXPECT_EQ(operations::YearsFactor(y[0]), y[1]) << y[0];
    const int quantities[][2] = {{1, 1}, {3, 1}, {4, 2}, {58, 20}, {60, 20}, {61, 61}, {200, 200}};
    for (const auto& q : quantities)
        EXPECT_EQ(operations::QuantityMultiplier(q[0]), q[1]) << q[0];
}

// A per cent outside 0..100 is no exemption: it is not taken and nothing is computed from it
// (never the whole tax exempted for a typed 150).
TEST(EventSequenceTest, ExemptionRoundsOnceAndAPerCentOutsideItsRangeIsNotTaken) {
    CalcFixture f;
    auto calc = f.make(k2024);
    (void)calc->leaveCode(8);  // rate 0.02
    (void)calc->leaveBase(M("0.0025"));  // tax 0.0001 (0.00005 rounded away from zero)
    EXPECT_EQ(calc->values().pDetImpCalc, Money::fromRaw(1));
    (void)calc->leaveBase(M("1234.56"));  // tax 24.6912
    (void)calc->leaveExemptionPercent(M("33.33"));
    // 24.6912 * 33.33 / 100 = 8.22957696 -> 8.2296; 24.6912 - 8.2296
    EXPECT_EQ(calc->values().pDetImpCalc, M("16.4616"));
    // Snapshot of the values after 33.33 per cent, against which each refused per cent is
    // compared.
    const OperationValues before = calc->values();
    for (const char* outside : {"150", "100.01", "-5"}) {
        SCOPED_TRACE(outside);
        const ScreenEffects fx = calc->leaveExemptionPercent(M(outside));
        // A refused per cent shows no message either.
        EXPECT_TRUE(fx.messages.empty());
        EXPECT_EQ(calc->values().pDetPorExe, M("33.33"));
        EXPECT_EQ(calc->values().pDetImpCalc, before.pDetImpCalc);
        EXPECT_EQ(calc->values().pDetImpSel, before.pDetImpSel);
    }
    (void)calc->leaveExemptionPercent(M("100"));
    EXPECT_EQ(calc->values().pDetImpCalc, Money{});
}

// Condition 2 shows Cuadro1 and unlocks the exemption per cent, 1 hides and locks it, and 0
// reports no shown control. Exemption kind 1 leads through resolution number and year to the per
// cent. Kind 2 goes straight to the per cent and clears the number and year.
TEST(EventSequenceTest, TaxpayerConditionLayoutAndResolution) {
    CalcFixture f;
    auto calc = f.make(k2024);
    (void)calc->leaveCode(12);
    auto fx = calc->clickSujeto(2);
    EXPECT_TRUE(fx.shown.at("Cuadro1"));
    EXPECT_FALSE(fx.locked.at("edtGXVPdetporexe"));
    fx = calc->clickSujeto(1);
    EXPECT_FALSE(fx.shown.at("Cuadro1"));
    EXPECT_TRUE(fx.locked.at("edtGXVPdetporexe"));
    EXPECT_TRUE(calc->clickSujeto(0).shown.empty());

    EXPECT_EQ(calc->clickExemptionKind(1).focus, "edtGXVPdetresnro");
    calc->setResolutionNumber(77);
    EXPECT_EQ(calc->leaveResolutionYear(2020).focus, "edtGXVPdetporexe");
    EXPECT_EQ(calc->values().pDetResNro, 77);
    EXPECT_EQ(calc->clickExemptionKind(2).focus, "edtGXVPdetporexe");
    EXPECT_EQ(calc->values().pDetResNro, 0);
    EXPECT_EQ(calc->values().pDetResAno, 0);
}
