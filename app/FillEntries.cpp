#include "app/FillEntries.h"

// One line per subsystem that provides entries.

namespace tarvi::shell {

void FillEntries() {
}

}  // namespace tarvi::shell
