#include "shell/app/FillEntries.h"

#include "payments/ui/PaymentsEntries.h"

// One line per subsystem that provides entries.

namespace tarvi::shell {

void FillEntries() {
    payments::FillPaymentsEntries();
}

}  // namespace tarvi::shell
