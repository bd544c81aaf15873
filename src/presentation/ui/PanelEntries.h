// Fills the typed entry of the presentation panel (WGENERAR), called once at start-up.
#pragma once

namespace tarvi::presentation {

void FillPresentationPanelEntries();

}  // namespace tarvi::presentation
