/*
 * Checks a taxpayer record before it is stored, with no window involved. CheckTaxpayerForSave
 * first collects a message for each missing name, type or number. Only when none is missing and
 * the mode is not Delete does it add TaxpayerNumberRefusal's check-digit message and set
 * numberRefused.
 */
#include "registries/TaxpayerChecks.h"

#include "common/Format.h"
#include "registries/Cuit.h"

namespace tarvi::registries {

std::string TaxpayerNumberRefusal(const TaxpayerRecord& t) {
    // A zero number is not tested here; CheckTaxpayerForSave reports it as missing instead.
    if (t.padronTipo == kIdCdi || t.padronCuitCont.isZero())
        return {};
    return CuitMessage(PCUIT(t.padronCuitCont));
}

TaxpayerSaveCheck CheckTaxpayerForSave(const TaxpayerRecord& t, TaxpayerMode mode) {
    TaxpayerSaveCheck out;
    if (Trim(t.padronNomCont).empty())
        out.messages.emplace_back("Ingrese Nombre de Contribuyente!");
    if (t.padronTipo == 0)
        out.messages.emplace_back("Ingrese Tipo de Identificación!");
    if (t.padronCuitCont.isZero())
        out.messages.emplace_back("Ingrese Nro de Identificación!");
    if (!out.messages.empty() || mode == TaxpayerMode::Delete)
        return out;
    std::string refusal = TaxpayerNumberRefusal(t);
    if (!refusal.empty()) {
        out.messages.push_back(std::move(refusal));
        out.numberRefused = true;
    }
    return out;
}

}  // namespace tarvi::registries
