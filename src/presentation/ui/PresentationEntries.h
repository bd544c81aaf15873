// Fills the typed entries of the presentation subsystem (called once by the program's assembly).
#pragma once

namespace tarvi::presentation {

void FillPresentationEntries();

}  // namespace tarvi::presentation
