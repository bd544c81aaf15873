/*
 * Registers the subsystem's three entries, the two printed reports and the WGENERAR panel, each as
 * a lambda that runs its target and returns true.
 */
#include "presentation/ui/PresentationEntries.h"

#include "presentation/ui/PresentationPrint.h"
#include "presentation/ui/WGENERAR.h"
#include "shell/Entries.h"

namespace tarvi::presentation {

void FillPresentationEntries() {
    shell::entries::RDDJJ.fill([](StatementKey& key) {
        RunRDDJJ(key);
        return true;
    });
    shell::entries::RDETALLE.fill([](StatementKey& key) {
        RunRDETALLE(key);
        return true;
    });
    // The key's parts and the amount go by reference, so whatever the panel hands back reaches the
    // caller.
    shell::entries::WGENERAR.fill([](StatementKey& key, Money& amount) {
        WGENERAR::GXObjDsp(key.agent, key.year, key.month, key.sequence, amount);
        return true;
    });
}

}  // namespace tarvi::presentation
