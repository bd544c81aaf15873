/*
 * Hooks the statements form onto its typed entry. The callback passes mode and agent through by
 * reference and always returns true.
 */
#include "statements/ui/StatementsEntries.h"

#include "shell/Entries.h"
#include "statements/ui/WDECLARACIONMENSUAL.h"

namespace tarvi::statements {

void FillStatementsEntries() {
    shell::entries::WDECLARACIONMENSUAL.fill([](int& mode, std::string& agent) {
        WDECLARACIONMENSUAL::GXObjDsp(mode, agent);
        return true;
    });
}

}  // namespace tarvi::statements
