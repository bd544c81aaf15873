/*
 * Registers the WGENERAR panel entry: the lambda passes the key's four parts and the amount by
 * reference to the panel and always reports true.
 */
#include "presentation/ui/PanelEntries.h"

#include "presentation/ui/WGENERAR.h"
#include "shell/Entries.h"

namespace tarvi::presentation {

void FillPresentationPanelEntries() {
    shell::entries::WGENERAR.fill([](StatementKey& key, Money& amount) {
        WGENERAR::GXObjDsp(key.agent, key.year, key.month, key.sequence, amount);
        return true;
    });
}

}  // namespace tarvi::presentation
