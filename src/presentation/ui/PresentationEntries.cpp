#include "presentation/ui/PresentationEntries.h"

#include "presentation/ui/PresentationPrint.h"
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
}

}  // namespace tarvi::presentation
