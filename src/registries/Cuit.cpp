/*
 * Turns the tax-id type's verdict into this module's verdicts and messages. CheckCuitAndTell
 * chains the check and the message box, and its TaxId overload passes through the Money form.
 */
#include "registries/Cuit.h"


namespace tarvi::registries {

CuitVerdict PCUIT(Money cuit) {
    // An amount with decimals is no identification number; its whole part must not pass.
    if (cuit != Money::fromUnits(cuit.units()) && cuit >= Money::fromUnits(20000000000LL)) {
        const TaxId::Verdict whole = TaxId::fromMoney(cuit).check();
        return whole == TaxId::Verdict::WrongNumber ? CuitVerdict::WrongNumber : CuitVerdict::WrongCheckDigit;
    }
    return PCUIT(TaxId::fromMoney(cuit));
}

CuitVerdict PCUIT(TaxId cuit) {
    switch (cuit.check()) {
    case TaxId::Verdict::Valid: return CuitVerdict::Valid;
    case TaxId::Verdict::TooFewDigits: return CuitVerdict::TooFewDigits;
    case TaxId::Verdict::WrongNumber: return CuitVerdict::WrongNumber;
    case TaxId::Verdict::WrongCheckDigit: return CuitVerdict::WrongCheckDigit;
    }
    // Reached only by a verdict value outside the four named ones.
    return CuitVerdict::WrongNumber;
}

std::string CuitMessage(CuitVerdict verdict) {
    switch (verdict) {
    case CuitVerdict::Valid: return {};
    case CuitVerdict::TooFewDigits: return "Cantidad de Digitos de Cuit Invalidos - Verifique.!!!!!!";
    case CuitVerdict::WrongNumber: return "CUIT Erronea - Verifique Por Favor......!!!!!!!";
    case CuitVerdict::WrongCheckDigit: return "Digito Verificador Erroneo - Verifique.....!!!!";
    }
    return {};
}

bool CheckCuitAndTell(Dialogs& dialogs, Money cuit) {
    const CuitVerdict verdict = PCUIT(cuit);
    if (verdict == CuitVerdict::Valid)
        return true;
    dialogs.message(CuitMessage(verdict), BoxIcon::Information);
    return false;
}

}  // namespace tarvi::registries

namespace tarvi::registries {

bool CheckCuitAndTell(Dialogs& dialogs, TaxId cuit) { return CheckCuitAndTell(dialogs, cuit.asMoney()); }

}  // namespace tarvi::registries
