// The parcel's save checks, without a window: each refusal in its place, none for a parcel
// that may be stored.
#include "operations/ParcelChecks.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvi::operations {
namespace {

using Strings = std::vector<std::string>;

// A parcel that passes every save check; each case below changes only what it names, so any
// message it gets comes from that change alone.
ParcelValues CleanParcel() {
    ParcelValues v;
    v.padLet = "A";
    v.padReg = 1;
    v.padPad = 4321;
    v.cert = 77;
    v.fecReg = Date(2018, 3, 1);
    v.parteInd = Money::fromUnits(50);
    v.tInmue = "R";
    v.valFis = Money::fromUnits(1000);
    v.vir = Money::fromUnits(1500);
    v.importe = Money::fromUnits(1500);
    return v;
}

TEST(ParcelSaveChecks, EachFailingValueGivesItsMessageInTheEditorsOrder) {
    struct Case {
        const char* what;
        std::function<void(ParcelValues&)> change;
        Strings messages;
    };
    // Each case lists its messages in the order the checks report them. "base" shows that an
    // amount one raw unit below zero is refused as well, and "urban with blanks" shows that a type
    // with trailing blanks still counts as "U". "everything" starts from a default parcel and
    // expects all eight single-case messages in that same order.
    const Case cases[] = {
        {"clean", [](ParcelValues&) {}, {}},
        {"reg", [](ParcelValues& v) { v.padReg = 0; }, {"Debe Ingresar Nro. de Reg.!"}},
        {"number", [](ParcelValues& v) { v.padPad = -1; }, {"Debe Ingresar Nro. de Padrón!"}},
        {"certificate", [](ParcelValues& v) { v.cert = 0; },
         {"Debe Ingresar Nro. de Certificado. Si no tiene Nro.Certificado ingrese 1!"}},
        {"date", [](ParcelValues& v) { v.fecReg = EmptyDate; }, {"Debe Ingresar Fecha de Certificado!"}},
        {"valuation", [](ParcelValues& v) { v.valFis = Money{}; }, {"Debe Ingresar Valuación Fiscal!"}},
        {"base", [](ParcelValues& v) { v.importe = -Money::fromRaw(1); }, {"Impuesto Calculado no debe ser cero!"}},
        {"type", [](ParcelValues& v) { v.tInmue = "X"; }, {"Debe ingresar Tipo Inmueble R ó U"}},
        {"urban with blanks", [](ParcelValues& v) { v.tInmue = "U "; }, {}},
        {"share", [](ParcelValues& v) { v.parteInd = Money{}; }, {"No tiene Parte Indivisa"}},
        {"everything", [](ParcelValues& v) { v = ParcelValues{}; },
         {"Debe Ingresar Nro. de Reg.!", "Debe Ingresar Nro. de Padrón!",
          "Debe Ingresar Nro. de Certificado. Si no tiene Nro.Certificado ingrese 1!",
          "Debe Ingresar Fecha de Certificado!", "Debe Ingresar Valuación Fiscal!",
          "Impuesto Calculado no debe ser cero!", "Debe ingresar Tipo Inmueble R ó U", "No tiene Parte Indivisa"}},
    };
    for (const Case& c : cases) {
        // A fresh clean parcel for each case, so one case's change never reaches the next.
        ParcelValues v = CleanParcel();
        c.change(v);
        // The case's name is printed with any mismatch, so the failing row can be told apart.
        EXPECT_EQ(CheckParcelForSave(v), c.messages) << c.what;
    }
}

}  // namespace
}  // namespace tarvi::operations
