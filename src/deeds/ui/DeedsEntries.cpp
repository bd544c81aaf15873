/*
 * Fills the shell's WOPERACIONES entry with a lambda that passes mode and statement by reference
 * on to WOPERACIONES::GXObjDsp.
 */
#include "deeds/ui/DeedsEntries.h"

#include "deeds/ui/WOPERACIONES.h"
#include "shell/Entries.h"

namespace tarvi::deeds {

void FillDeedsEntries() {
    shell::entries::WOPERACIONES.fill(
        [](int& mode, StatementKey& statement) { return WOPERACIONES::GXObjDsp(mode, statement); });
}

}  // namespace tarvi::deeds
