// The instrument date and the provincial flag; the checks of the save and the line it hands over.
#include "OperationsTestSupport.h"

using namespace tarvi;
using namespace tarvi::test;
using operations::Notary;
using operations::PerceivedAnswer;
using Texts = std::vector<std::string>;

namespace {

// 15 working days after Friday 01/03/2024 fall on Friday 22/03/2024.
const Date kInstrument(2024, 3, 1);
const Date kDueIn15(2024, 3, 22);

}  // namespace

// Each case leaves its code, confirms "S", then leaves the instrument date. The due date is set
// even when a message is shown. Deed 03/04/2024 is 12 days past the due date 22/03/2024 and gives
// state 3. An instrument after the deed gives state 1, one after today gives state 2, and code 88
// skips the today check.
TEST(InstrumentDateTest, MessagesStatesAndDueDate) {
    CalcFixture f;
    const struct {
        const char* name;
        int code;
        Date deed;
        Date instrument;
        Texts messages;
        int state;
        Date due;
    } cases[] = {
        {"in time", 12, Date(2024, 3, 22), kInstrument, {}, 0, kDueIn15},
        {"twelve days late", 12, Date(2024, 4, 3), kInstrument,
         {"Instrumento Vencido. Cant Días:    12. Debe concurrir a la OTV!"}, 3, kDueIn15},
        {"after the deed", 12, Date(2024, 2, 28), kInstrument,
         {"Debe ingresar Fecha menor a Fecha de Operación!"}, 1, kDueIn15},
        {"after today", 12, Date(2027, 1, 5), Date(2026, 12, 20),
         {"La fecha del Inst. no puede ser mayor al día de la fecha!"}, 2, Date(2027, 1, 8)},
        {"after today, code 88", 88, Date(2027, 1, 5), Date(2026, 12, 20), {}, 0, Date(2027, 1, 8)},
    };
    for (const auto& c : cases) {
        auto calc = f.make(c.deed);
        (void)calc->leaveCode(c.code);
        (void)calc->leaveProvincial("S");
        const auto fx = calc->leaveInstrumentDate(c.instrument);
        EXPECT_EQ(fx.messages, c.messages) << c.name;
        EXPECT_EQ(calc->errorState(), c.state) << c.name;
        EXPECT_EQ(calc->values().pDetFecVen, c.due) << c.name;
    }
}

// One calculator keeps its code across the steps, so each answer to the provincial flag reruns the
// due-date rule on the same instrument date.
TEST(InstrumentDateTest, ProvincialFlagDecidesAndReruns) {
    CalcFixture f;
    auto calc = f.make(Date(2024, 3, 22));
    (void)calc->leaveCode(12);
    // "S" is shown at opening but not confirmed.
    EXPECT_EQ(calc->leaveInstrumentDate(kInstrument).messages, Texts{"Ingrese si es Provincial! (S/N)"});
    EXPECT_TRUE(calc->values().pDetFecVen.isEmpty());
    // Confirming reruns the rule: 15 working days, then 45 for "N".
    EXPECT_TRUE(calc->leaveProvincial("S").messages.empty());
    EXPECT_EQ(calc->values().pDetFecVen, kDueIn15);
    EXPECT_TRUE(calc->leaveProvincial("N").messages.empty());
    EXPECT_EQ(calc->values().pDetFecVen, Date(2024, 5, 3));
    // Anything else is emptied and unconfirms.
    EXPECT_EQ(calc->leaveProvincial("X").messages, Texts{"Debe Ingresar S ó N"});
    EXPECT_EQ(calc->values().pDetProvin, "");
    EXPECT_FALSE(calc->provincialConfirmed());
    (void)calc->leaveProvincial("");
    EXPECT_FALSE(calc->provincialConfirmed());
    // An emptied date takes its due date along.
    (void)calc->leaveProvincial("S");
    EXPECT_TRUE(calc->leaveInstrumentDate(EmptyDate).messages.empty());
    EXPECT_TRUE(calc->values().pDetFecVen.isEmpty());
}

// Codes are left in order, then saved with the code in the box. With no code left, "No existe
// Código!" comes before "No Graba!". A box holding 30 after 12 was checked is refused with only
// "No Graba!". A refused 40 followed by an accepted 12 saves.
TEST(SaveTest, RefusalsAndTheirMessages) {
    CalcFixture f;
    const Date deed(2024, 5, 10);
    const struct {
        const char* name;
        std::vector<int> checked;  // codes left in the code box, in order
        int codeInBox;
        Texts messages;
        bool refused;
    } cases[] = {
        {"saved at once", {}, 0, {"No existe Código!", "No Graba!"}, true},
        {"refused code", {40}, 40, {"No existe Código de Operación", "No Graba!"}, true},
        {"unknown code", {12, 999}, 999, {"No existe Código!", "No Graba!"}, true},
        {"code not checked", {12}, 30, {"No Graba!"}, true},
        {"accepted code", {40, 12}, 12, {}, false},
    };
    for (const auto& c : cases) {
        auto calc = f.make(deed);
        for (int code : c.checked)
            (void)calc->leaveCode(code);
        // save takes the code in the box apart from the codes checked, so the two can differ.
        const auto save = calc->save(c.codeInBox);
        EXPECT_EQ(save.effects.messages, c.messages) << c.name;
        EXPECT_EQ(save.refused, c.refused) << c.name;
    }
}

// A description of spaces counts as missing. Each check adds its own message, and the save is
// refused exactly when any message appears.
TEST(SaveTest, FreeOperationChecksInOrder) {
    CalcFixture f;
    const struct {
        const char* description;
        const char* calculation;
        Texts messages;
    } cases[] = {
        // Each missing text said once, then "No Graba!".
        {"", "",
         {"Debe Ingresar Descripción de la Operación", "Debe Ingresar Base de Cálculo de la Operación", "No Graba!"}},
        {"  ", "X", {"Debe Ingresar Descripción de la Operación", "No Graba!"}},
        {"PERMUTA", "", {"Debe Ingresar Base de Cálculo de la Operación", "No Graba!"}},
        {"PERMUTA", "VALOR", {}},
    };
    for (const auto& c : cases) {
        auto calc = f.make(Date(2024, 5, 10));
        (void)calc->leaveCode(9999);
        (void)calc->leaveFreeDescription(c.description);
        calc->setCalculo(c.calculation);
        const auto save = calc->save(9999);
        EXPECT_EQ(save.effects.messages, c.messages) << c.description << "/" << c.calculation;
        EXPECT_EQ(save.refused, !c.messages.empty());
    }
}

// An instrument after the deed leaves warning state 1, yet the save goes through and leaves the
// state at 0. It asks whether the tax is perceived, since valuation 100000 at 0.01 gives 1000. The
// stored line takes the values the events left; alic holds the rate as a per cent, 1.
TEST(SaveTest, WarningsDoNotStopAndTheLineTakesWhatTheEventsLeft) {
    CalcFixture f;
    auto calc = f.make(Date(2024, 2, 28));
    (void)calc->leaveCode(12);
    (void)calc->leaveProvincial("S");
    (void)calc->leaveInstrumentDate(kInstrument);  // after the deed: state 1
    (void)calc->leaveValuation(M("100000"));       // tax 1000
    const auto save = calc->save(12);
    EXPECT_FALSE(save.refused);
    EXPECT_TRUE(save.asksPerceived);
    EXPECT_EQ(calc->errorState(), 0);
    const DeedKey deed{"AG1", "A", 10, 2024, 0, 1};
    // percibe, noPerc, settlementNumber and impDeu of the line come from this answer's fields.
    const auto line = calc->lineToStore(deed, PerceivedAnswer{"N", 2, 2024, 55, M("12.5")});
    EXPECT_EQ(line.deed, deed);
    EXPECT_EQ(line.operaNro, 12);
    EXPECT_EQ(line.operaDesc, "OPERACION 12");
    EXPECT_EQ(line.alic, Money::fromUnits(1));
    EXPECT_EQ(line.impSel, Money::fromUnits(1000));
    EXPECT_EQ(line.fecVen, kDueIn15);
    EXPECT_EQ(line.percibe, "N");
    EXPECT_EQ(line.noPerc, 2);
    EXPECT_EQ(line.settlementNumber, 55);
    EXPECT_EQ(line.impDeu, M("12.5"));
    EXPECT_EQ(line.tipo, 1);
    EXPECT_EQ(line.obs, "");
}

// Trailing spaces of the description are dropped, and type 2 replaces the calculation by "NO
// GRAVADO". With no tax, the answer's "S", 3 and 9 are not taken.
TEST(SaveTest, FreeOperationLineAndZeroTax) {
    CalcFixture f;
    auto calc = f.make(Date(2024, 5, 10));
    (void)calc->leaveCode(9999);
    (void)calc->leaveFreeDescription("PERMUTA  ");
    calc->setCalculo("VALOR DE LA PERMUTA");
    (void)calc->clickFreeType(2);
    ASSERT_FALSE(calc->save(9999).refused);
    const auto line = calc->lineToStore({}, PerceivedAnswer{"S", 3, 2024, 9, M("1")});
    EXPECT_EQ(line.operaDesc, "PERMUTA");
    EXPECT_EQ(line.tipo, 2);
    EXPECT_EQ(line.operaCalc, "NO GRAVADO");
    EXPECT_EQ(line.percibe, "N");  // no tax: the dialog's answer is not taken
    EXPECT_EQ(line.noPerc, 0);
    EXPECT_EQ(line.settlementNumber, 0);
}

// An empty notary draws the name message and the CUIT message twice before "No Graba!". A filled
// notary saves; its name goes to obs with the trailing spaces dropped and the leading one kept.
TEST(SaveTest, NotaryChecksOfTheOtherJurisdiction) {
    CalcFixture f;
    auto calc = f.make(Date(2024, 5, 10), operations::PanelVariant::OtherJurisdiction);
    (void)calc->leaveCode(2);
    Notary none;
    EXPECT_EQ(calc->save(2, &none).effects.messages,
              (Texts{"Debe Ingresar Nombre del Escribano/a", "Debe Ingresar CUIT del Escribano/a",
                     "Debe Ingresar CUIT del Escribano/a", "No Graba!"}));
    Notary notary{" ESCRIBANA  ", 20123456789};
    EXPECT_FALSE(calc->save(2, &notary).refused);
    const auto line = calc->lineToStore({}, {}, &notary);
    EXPECT_EQ(line.obs, " ESCRIBANA");
    EXPECT_EQ(line.exCuil, 20123456789);
}
