// The valuation of one parcel: its reference valuation (VIR) from the fiscal valuation and the
// undivided share, and its final taxable base against the agreed price.
#pragma once

#include "common/Money.h"

#include <string>

namespace tarvi::operations {

// Property type "R" (rural) or "U" (urban), trailing blanks ignored.
bool IsPropertyType(const std::string& type);

// k x fiscal valuation x share / 100, k 3 rural and 2 urban: the product is formed exactly and
// rounded once to ten-thousandths. 0 for a type that is neither.
Money ReferenceValuation(const std::string& type, Money fiscalValuation, Money sharePerCent);

// The codes whose parcels need an agreed price.
bool PriceRequired(int operaNro);

// The final base: the larger of VIR and price when there is a price; without one, the VIR, or 0
// for a code that needs a price.
Money FinalBase(Money vir, Money price, int operaNro);

}  // namespace tarvi::operations
