// PCUIT: the check digit of an 11-digit CUIT or CUIL. A pure check: the caller shows the
// message of a refusal (CheckCuitAndTell does both for the forms).
#pragma once

#include "common/Dialogs.h"
#include "common/Money.h"
#include "common/TaxId.h"

#include <string>

namespace tarvi::registries {

enum class CuitVerdict {
    Valid,
    TooFewDigits,     // below 20000000000, zero and negatives included
    WrongNumber,      // the body itself is impossible (the second-digit-3 rule)
    WrongCheckDigit,  // only the last digit is wrong
};

// The check itself is the tax-id type's (common/TaxId.h); a number with decimals never passes.
CuitVerdict PCUIT(Money cuit);
CuitVerdict PCUIT(TaxId cuit);

// The message of a refusal; empty for Valid.
std::string CuitMessage(CuitVerdict verdict);

// Runs the check and shows the refusal in an information box; true when valid.
bool CheckCuitAndTell(Dialogs& dialogs, Money cuit);
bool CheckCuitAndTell(Dialogs& dialogs, TaxId cuit);

}  // namespace tarvi::registries
