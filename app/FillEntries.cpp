#include "app/FillEntries.h"

#include "presentation/ui/PresentationEntries.h"

// One line per subsystem that provides entries.

namespace tarvi::shell {

void FillEntries() {
    presentation::FillPresentationEntries();
}

}  // namespace tarvi::shell
