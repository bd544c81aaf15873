// The checks a taxpayer passes before it is stored, without a window.
#pragma once

#include "registries/TaxpayerRecords.h"

#include <string>
#include <vector>

namespace tarvi::registries {

// The check digit's refusal of the taxpayer's number; empty when it passes. A CDI is never
// tested, nor a number not yet given.
std::string TaxpayerNumberRefusal(const TaxpayerRecord& taxpayer);

struct TaxpayerSaveCheck {
    std::vector<std::string> messages;  // every refusal, in the order the editor shows them
    bool numberRefused = false;         // the check digit refused the number: the editor clears it
};

// The name, the type and the number must be given. Only then, and unless the taxpayer is being
// deleted (a delete goes by number alone), the number's check digit is tested again: the type
// may have changed since the number was tested.
TaxpayerSaveCheck CheckTaxpayerForSave(const TaxpayerRecord& taxpayer, TaxpayerMode mode);

}  // namespace tarvi::registries
