/*
 * Holds the installed ParcelHooks in a function-local static that starts as the do-nothing base
 * hooks.
 */
#include "operations/ui/ParcelHooks.h"

namespace tarvi::operations {

namespace {
std::unique_ptr<ParcelHooks>& Installed() {
    static std::unique_ptr<ParcelHooks> hooks = std::make_unique<ParcelHooks>();
    return hooks;
}
}  // namespace

void SetParcelHooks(std::unique_ptr<ParcelHooks> hooks) {
    // A null argument reinstalls the base hooks, so CurrentParcelHooks never dereferences null.
    Installed() = hooks ? std::move(hooks) : std::make_unique<ParcelHooks>();
}

ParcelHooks& CurrentParcelHooks() { return *Installed(); }

}  // namespace tarvi::operations
