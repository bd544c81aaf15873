#include "shell/app/FillEntries.h"

#include "operations/ui/OperationsEntries.h"

// One line per subsystem that provides entries.

namespace tarvi::shell {

void FillEntries() {
    operations::FillOperationsEntries();
}

}  // namespace tarvi::shell
