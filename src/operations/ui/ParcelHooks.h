// The parcels of a real-estate operation reach the operation entry panels through these hooks,
// so the panels need nothing of the parcel forms. The parcels module installs its hooks at
// start-up (SetParcelHooks); until then every hook does nothing and the valuation is typed.
//
// The panel calls:
//   - afterCodeCheck: after each code check that does not close the panel. The hook decides
//     (calc.parcelsListWanted()), opens the parcel list and returns the total it gave back; the
//     panel hands it to calc.parcelsTotal() and applies the effects. nullopt: no list opened.
//     While the hook runs the panel waits and refuses to close.
//   - takenGroups: at the save, the parcel groups the line takes; the panel stores the line and
//     confirms them in one transaction (StoreOperation).
//   - afterLineStored: once that transaction committed, before the panel closes.
//   - panelClosing: when the panel closes, saved or not.
//   - discardsParcels: whether closing the panel now would delete parcels the entry stored; its
//     ways out ask first.
#pragma once

#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"

#include <memory>
#include <optional>
#include <vector>

namespace tarvi::operations {

class PerceptionCalculator;

// What a hook sees of the panel.
struct ParcelStep {
    Context& ctx;
    const DeedKey& deed;
    const PerceptionCalculator& calc;
};

class ParcelHooks {
public:
    virtual ~ParcelHooks() = default;
    virtual std::optional<Money> afterCodeCheck(const ParcelStep&) { return std::nullopt; }
    virtual std::vector<int> takenGroups(const ParcelStep&) { return {}; }
    virtual void afterLineStored(const ParcelStep&) {}
    virtual void panelClosing(const ParcelStep&) {}
    virtual bool discardsParcels(const ParcelStep&) { return false; }
};

// Replaces the installed hooks (nullptr: back to the hooks that do nothing).
void SetParcelHooks(std::unique_ptr<ParcelHooks> hooks);
ParcelHooks& CurrentParcelHooks();

}  // namespace tarvi::operations
