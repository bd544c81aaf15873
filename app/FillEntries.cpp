#include "app/FillEntries.h"

#include "payments/ui/PaymentsEntries.h"
#include "presentation/ui/PresentationEntries.h"

// One line per subsystem that provides entries.

namespace tarvi::shell {

void FillEntries() {
    presentation::FillPresentationEntries();
    payments::FillPaymentsEntries();
}

}  // namespace tarvi::shell
