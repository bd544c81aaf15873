// Fills the typed entries (shell/Entries.h) with the forms, reports and procedures of the
// subsystems that provide them. Run once at start-up, before the main object opens.
#pragma once

namespace tarvi::shell {

void FillEntries();
// Empties them again, the parcel hooks included (a test that filled them, at its end).
void ClearEntries();

}  // namespace tarvi::shell
