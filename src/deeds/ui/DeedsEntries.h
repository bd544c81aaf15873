// Fills the typed entries the deed forms provide to the forms below them.
#pragma once

namespace tarvi::deeds {

void FillDeedsEntries();

}  // namespace tarvi::deeds
