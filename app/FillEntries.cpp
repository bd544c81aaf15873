/*
 * Registers each subsystem's forms, reports and procedures into the shared entry tables, one call
 * per subsystem, and can empty them again. Clearing also resets the parcel hooks to null, so no
 * hook outlives the cleared tables.
 */
#include "app/FillEntries.h"

#include "deed_entry/ui/DeedEntryEntries.h"
#include "deeds/ui/DeedsEntries.h"
#include "operations/ui/ParcelHooks.h"
#include "shell/Entries.h"
#include "operations/ui/OperationsEntries.h"
#include "operations/ui/ParcelEntries.h"
#include "payments/ui/PaymentsEntries.h"
#include "presentation/ui/PresentationEntries.h"
#include "statements/ui/StatementsEntries.h"

// One line per subsystem that provides entries.

namespace tarvi::shell {

void FillEntries() {
    statements::FillStatementsEntries();
    deeds::FillDeedsEntries();
    deed_entry::FillDeedEntryEntries();
    operations::FillOperationsEntries();
    operations::FillParcelEntries();
    presentation::FillPresentationEntries();
    payments::FillPaymentsEntries();
}

void ClearEntries() {
    entries::ClearAll();
    operations::SetParcelHooks(nullptr);
}

}  // namespace tarvi::shell
