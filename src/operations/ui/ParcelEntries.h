// Fills the typed entries of the parcel list and its read-only view.
#pragma once

namespace tarvi::operations {

void FillParcelEntries();

}  // namespace tarvi::operations
