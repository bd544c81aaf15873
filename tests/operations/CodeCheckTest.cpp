// Leaving the code box: refusals, date rules, yearly columns and layout.
#include "OperationsTestSupport.h"

using namespace tarvi;
using namespace tarvi::test;
using operations::PanelVariant;

namespace {

// One expected outcome of leaving the code box: the messages shown, the calculator's error state
// afterwards, whether the event closes, and whether the parcels step follows. In the table every
// refusal leaves state 5. Unknown codes still report the parcels step, while codes refused by date
// close the event and report none.
struct CheckCase {
    int code;
    Date deed;
    PanelVariant variant;
    const char* message;  // "" for none
    int state;
    bool close;
    bool parcels;
};

// Short names so each row of kChecks fits on one line.
const PanelVariant Own = PanelVariant::Own;
const PanelVariant Other = PanelVariant::OtherJurisdiction;

// Rows come in pairs around a rule's boundary date. For the own panel 184 is refused on 31/07/2015
// and taken on 01/08/2015, but for the other jurisdiction its start is 01/01/2016. 135 is dropped
// from 2022 in the own panel yet accepted in 2023 in the other. Codes 0 and -3 raise no message
// and leave state 0.
const CheckCase kChecks[] = {
    {40, Date(2024, 3, 1), Own, "No existe Código de Operación", 5, false, true},
    {40, Date(2010, 3, 1), Own, "No existe Código de Operación", 5, false, true},
    {999, Date(2024, 3, 1), Own, "No existe Código!", 5, false, true},
    {0, Date(2024, 3, 1), Own, "", 0, false, true},
    {-3, Date(2024, 3, 1), Own, "", 0, false, true},
    {184, Date(2015, 7, 31), Own, "Código vigente a partir de 01/08/2015!", 5, true, false},
    {184, Date(2015, 8, 1), Own, "", 0, false, true},
    {184, Date(2015, 9, 15), Other, "Código vigente a partir de 01/01/2016!", 5, true, false},
    {184, Date(2016, 1, 1), Other, "", 0, false, true},
    {141, Date(2015, 12, 31), Own, "Código vigente a partir de 01/01/2016!", 5, true, false},
    {141, Date(2016, 1, 1), Own, "", 0, false, true},
    {122, Date(2014, 12, 31), Own, "", 0, false, true},
    {122, Date(2015, 1, 1), Own, "Código de Baja desde año 2015!", 5, true, false},
    {42, Date(2015, 12, 31), Own, "", 0, false, true},
    {42, Date(2016, 1, 1), Own, "Código de Baja desde año 2016!", 5, true, false},
    {96, Date(2015, 12, 31), Own, "", 0, false, true},
    {96, Date(2016, 1, 2), Own, "Código de Baja desde año 2016! Debe utilizar código 152 y/o 153", 5, true, false},
    {96, Date(2016, 1, 2), Other, "Código de Baja desde año 2016! Debe utilizar código 152 y/o 153", 5, true, false},
    {110, Date(2017, 12, 31), Own, "", 0, false, true},
    {110, Date(2018, 1, 1), Own, "Código de Baja desde año 2018!", 5, true, false},
    {135, Date(2021, 12, 31), Own, "", 0, false, true},
    {135, Date(2022, 1, 1), Own, "Código de Baja desde año 2022!", 5, true, false},
    {135, Date(2023, 5, 1), Other, "", 0, false, true},
};

}  // namespace

TEST(CodeCheckTest, RefusalsAndDateRules) {
    CalcFixture f;
    for (const CheckCase& c : kChecks) {
        // A fresh calculator per case, so no error state or code carries over from the row before.
        auto calc = f.make(c.deed, c.variant);
        const auto check = calc->leaveCode(c.code);
        const std::string where = std::to_string(c.code) + " " + c.deed.toIso();
        // An empty message text stands for an empty message list, not for a list holding an empty
        // string.
        const std::vector<std::string> expected =
            *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(check.effects.messages, expected) << where;
        EXPECT_EQ(calc->errorState(), c.state) << where;
        EXPECT_EQ(check.effects.closeAfterEvent, c.close) << where;
        EXPECT_EQ(check.parcelsStep, c.parcels) << where;
    }
}

// Leaving 12 then 40: 40 is refused before its row is read. The 0.05 rate inserted for it never
// shows, and the rate 0.01 and the description of 12 stay.
TEST(CodeCheckTest, RefusedCodeIsNotLookedUpAndKeepsTheLastCodeFound) {
    CalcFixture f;
    InsertCode(f.tdb.db(), {40, 1, "0.05", "0", "0"});  // a row the refusal never reaches
    auto calc = f.make(Date(2024, 3, 1));
    (void)calc->leaveCode(12);
    (void)calc->leaveCode(40);
    EXPECT_EQ(calc->workingRate(), M("0.01"));
    EXPECT_EQ(calc->values().operaDescrip, "OPERACION 12");
}

TEST(CodeCheckTest, YearlyColumnsByDeedDate) {
    CalcFixture f;
    // Row 50 has yearly columns that tell their year: rate raw y - 2000 and minimum y units, so
    // 2019 gives raw 19 and minimum 2019. Its own rate 0.0001 and minimum 1 are what a deed before
    // the first year should take.
    nomenclator::NomenclatorRow r;
    r.nro = 50;
    r.tipo = 1;
    r.alic = M("0.0001");
    r.minimo = Money::fromUnits(1);
    for (int y = nomenclator::NomenclatorRow::kFirstYear; y <= nomenclator::NomenclatorRow::kLastYear; ++y)
        r.year(y) = {Money::fromRaw(y - 2000), Money::fromUnits(y), {}};
    {
        db::Recordset rs(f.tdb.db(), "OPERA", "IOPERA", db::Recordset::Mode::ReadWrite);
        ASSERT_EQ(rs.addNew(), db::WriteResult::Done);
        nomenclator::WriteNomenclatorRow(rs, r, true);
        ASSERT_EQ(rs.update(), db::WriteResult::Done);
    }
    // A deed of 2027 expects the same rate and minimum as a deed of 2024.
    const struct {
        Date deed;
        Money rate;
        Money minimum;
    } cases[] = {
        {Date(2014, 12, 31), M("0.0001"), Money::fromUnits(1)},
        {Date(2015, 1, 1), Money::fromRaw(15), Money::fromUnits(2015)},
        {Date(2019, 12, 31), Money::fromRaw(19), Money::fromUnits(2019)},
        {Date(2024, 1, 1), Money::fromRaw(24), Money::fromUnits(2024)},
        {Date(2027, 6, 15), Money::fromRaw(24), Money::fromUnits(2024)},
    };
    for (const auto& c : cases) {
        auto calc = f.make(c.deed);
        (void)calc->leaveCode(50);
        EXPECT_EQ(calc->workingRate(), c.rate) << c.deed.toIso();
        EXPECT_EQ(calc->workingMinimum(), c.minimum) << c.deed.toIso();
        // pDetAlic is the rate as a per cent, its raw value times 100: raw 19 (0.0019) becomes raw
        // 1900 (0.19).
        EXPECT_EQ(calc->values().pDetAlic, Money::fromRaw(c.rate.raw() * 100)) << c.deed.toIso();
    }
}

TEST(CodeCheckTest, LayoutByClass) {
    CalcFixture f;
    const struct {
        int code;
        Date deed;
        const char* control;
        bool shown;
    } cases[] = {
        {1, Date(2024, 1, 1), "edtGXVPdetvalfis", true},
        {1, Date(2024, 1, 1), "edtGXVPdetbimp", false},
        {8, Date(2024, 1, 1), "edtGXVPdetvalfis", false},
        {8, Date(2024, 1, 1), "edtGXVPdetbimp", true},
        {30, Date(2024, 1, 1), "edtGXVPdetbimp", true},
        {41, Date(2024, 1, 1), "edtGXVPdetalic", false},
        {20, Date(2024, 1, 1), "edtGXVXotorga", true},
        {20, Date(2024, 1, 1), "edtGXVPdetcantano", false},
        {7, Date(2024, 1, 1), "Tit_cantanos", true},
        {9, Date(2024, 1, 1), "chkGXVPdetmasde", true},
        {140, Date(2014, 6, 1), "edtGXVPdetcantano", false},
        {140, Date(2015, 6, 1), "Tit_cantidad", true},
        {31, Date(2024, 1, 1), "cmbGXVPdetsujeto", false},
        {31, Date(2024, 1, 1), "edtGXVPdetbimp", false},
        {12, Date(2024, 1, 1), "cmbGXVPdetsujeto", true},
        {9999, Date(2024, 1, 1), "edtGXVPdetalic2", true},
        {9999, Date(2024, 1, 1), "edtGXVPdetalic", false},
    };
    // The ASSERT makes a control missing from shown fail the test, instead of letting at() throw.
    for (const auto& c : cases) {
        auto calc = f.make(c.deed);
        const auto fx = calc->leaveCode(c.code).effects;
        ASSERT_TRUE(fx.shown.count(c.control)) << c.code << " " << c.control;
        EXPECT_EQ(fx.shown.at(c.control), c.shown) << c.code << " " << c.control;
    }
    // One calculator is left twice. Code 111 names the columns and sends the focus to the
    // province. Code 41 then renames the computed amount and puts its fixed 75 into the amount to
    // perceive.
    auto calc = f.make(Date(2024, 1, 1));
    auto fx = calc->leaveCode(111).effects;
    EXPECT_EQ(fx.captions["Tit_valfiscal"], "Base Imponible");
    EXPECT_EQ(fx.captions["Tit_impcalculado"], "Imp Calculado");
    EXPECT_EQ(fx.focus, "cmbGXVPdetprovin");
    fx = calc->leaveCode(41).effects;
    EXPECT_EQ(fx.captions["Tit_impcalculado"], "Importe Fijo");
    EXPECT_EQ(calc->values().pDetImpSel, Money::fromUnits(75));
}

// Code 9999 first asks for its description and moves the focus to that box. Once a description is
// left, leaving 9999 again shows no message and goes on to the calculation box.
TEST(CodeCheckTest, FreeOperationAsksForItsDescription) {
    CalcFixture f;
    auto calc = f.make(Date(2024, 1, 1));
    auto check = calc->leaveCode(9999);
    EXPECT_EQ(check.effects.messages,
              std::vector<std::string>{"Ingrese Descripción de la Operación y Base de Cálculo"});
    EXPECT_EQ(check.effects.focus, "edtGXVOperadescrip2");
    EXPECT_TRUE(check.parcelsStep);
    (void)calc->leaveFreeDescription("PERMUTA");
    check = calc->leaveCode(9999);
    EXPECT_TRUE(check.effects.messages.empty());
    EXPECT_EQ(check.effects.focus, "edtGXVOperacalculo");

    // The other jurisdiction has no free path: 9999 is looked up like any code.
    auto other = f.make(Date(2024, 1, 1), PanelVariant::OtherJurisdiction);
    EXPECT_EQ(other->leaveCode(9999).effects.messages, std::vector<std::string>{"No existe Código!"});
}
