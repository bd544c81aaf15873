#include "shell/app/FillEntries.h"

#include "presentation/ui/PanelEntries.h"

// One line per subsystem that provides entries.

namespace tarvi::shell {

void FillEntries() {
    presentation::FillPresentationPanelEntries();
}

}  // namespace tarvi::shell
