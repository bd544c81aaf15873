// The taxpayer's save checks, without a window: what must be given, then the check digit.
#include "registries/TaxpayerChecks.h"

#include "registries/Cuit.h"

#include <gtest/gtest.h>

namespace tarvi::registries {
namespace {

using Strings = std::vector<std::string>;

TEST(TaxpayerSaveChecks, PresenceFirstThenTheCheckDigitUnlessDeleting) {
    struct Case {
        const char* name;
        int type;
        std::int64_t number;
        TaxpayerMode mode;
        Strings messages;
        bool numberRefused;
    };
    const std::string wrongDigit = CuitMessage(CuitVerdict::WrongCheckDigit);
    const Case cases[] = {
        {"PEREZ", kIdCuit, 20123456786, TaxpayerMode::Insert, {}, false},
        {"PEREZ", kIdCuil, 20123456781, TaxpayerMode::Update, {wrongDigit}, true},
        {"PEREZ", kIdCuit, 20123456781, TaxpayerMode::Delete, {}, false},   // a delete goes by number
        {"PEREZ", kIdCdi, 12345, TaxpayerMode::Insert, {}, false},          // a CDI is never tested
        {"PEREZ", kIdCuit, 123, TaxpayerMode::Insert, {CuitMessage(CuitVerdict::TooFewDigits)}, true},
        // A missing field is said alone: the number is not tested then.
        {" ", kIdCuit, 20123456781, TaxpayerMode::Insert, {"Ingrese Nombre de Contribuyente!"}, false},
        {"", 0, 0, TaxpayerMode::Insert,
         {"Ingrese Nombre de Contribuyente!", "Ingrese Tipo de Identificación!", "Ingrese Nro de Identificación!"},
         false},
    };
    for (const Case& c : cases) {
        TaxpayerRecord t;
        t.padronNomCont = c.name;
        t.padronTipo = c.type;
        t.padronCuitCont = TaxId(c.number);
        const TaxpayerSaveCheck check = CheckTaxpayerForSave(t, c.mode);
        EXPECT_EQ(check.messages, c.messages) << c.number;
        EXPECT_EQ(check.numberRefused, c.numberRefused) << c.number;
    }
}

}  // namespace
}  // namespace tarvi::registries
