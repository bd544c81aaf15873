// The entries of the deed editors.
#pragma once

namespace tarvi::deed_entry {

// Fills WNUEVAPERCEPCION, WNUEVAPERCEPCIONEXTRA and WMODFICAPERCEPCION.
void FillDeedEntryEntries();

}  // namespace tarvi::deed_entry
