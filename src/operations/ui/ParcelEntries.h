// Fills the typed entries of the parcel list and its read-only view, and installs the parcel
// steps of the operation entry panels.
#pragma once

namespace tarvi::operations {

void FillParcelEntries();

}  // namespace tarvi::operations
