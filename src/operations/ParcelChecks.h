// The checks a parcel passes before it is stored, without a window.
#pragma once

#include "operations/Parcels.h"

#include <string>
#include <vector>

namespace tarvi::operations {

// The messages of every check the parcel fails, in the order the parcel line editor shows them
// (empty when it may be stored). The base is checked as computed for the save.
std::vector<std::string> CheckParcelForSave(const ParcelValues& parcel);

}  // namespace tarvi::operations
