/*
 * Registers the three deed editors with the shell's entries. Each entry opens its editor with the
 * keys it is given and returns only once the editor has closed. The entry then reports true
 * whatever happened in the editor.
 */
#include "deed_entry/ui/DeedEntryEntries.h"

#include "deed_entry/ui/DeedEditor.h"
#include "shell/Entries.h"

namespace tarvi::deed_entry {

void FillDeedEntryEntries() {
    shell::entries::WNUEVAPERCEPCION.fill([](StatementKey& statement) {
        WNUEVAPERCEPCION::GXObjDsp(statement);
        return true;
    });
    shell::entries::WNUEVAPERCEPCIONEXTRA.fill([](StatementKey& statement) {
        WNUEVAPERCEPCIONEXTRA::GXObjDsp(statement);
        return true;
    });
    shell::entries::WMODFICAPERCEPCION.fill([](DeedKey& deed, StatementKey& statement) {
        WMODFICAPERCEPCION::GXObjDsp(deed, statement);
        return true;
    });
}

}  // namespace tarvi::deed_entry
