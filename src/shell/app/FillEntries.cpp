#include "shell/app/FillEntries.h"

#include "operations/ui/ParcelEntries.h"
#include "presentation/ui/PresentationEntries.h"

// One line per subsystem that provides entries.

namespace tarvi::shell {

void FillEntries() {
    operations::FillParcelEntries();
    presentation::FillPresentationEntries();
}

}  // namespace tarvi::shell
