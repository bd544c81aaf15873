// The parcels of a real-estate operation on the operation entry panels: the parcel list opened
// after a code check, the confirmation of the groups a stored line took, and the removal of the
// groups an entry created and did not keep.
//
// Per panel (one calculator each):
//   - the list opens when the deed is of 2017 or later, the code in the box is a real-estate
//     code found in the nomenclator and no total above 0 was taken for it; the total and the
//     taken groups belong to the code in the box: another code (9999 too) drops them (their
//     groups are left to the close); the same code left again keeps the taken total as its
//     valuation, without opening the list;
//   - the groups "&Grabar" stored are the panel's taken groups; the save stores the line and
//     gives them PPadConfir "S" and the line as owner in one transaction, whatever the tax;
//   - on close, every group the entry created that the stored line did not take is deleted with
//     its parcels (all of them when nothing was stored); the list's "Cancelar" deleted some
//     already, which are no longer the entry's.
#pragma once

#include "operations/ui/ParcelHooks.h"

#include <map>
#include <vector>

namespace tarvi::operations {

class ParcelSteps : public ParcelHooks {
public:
    std::optional<Money> afterCodeCheck(const ParcelStep& step) override;
    std::vector<int> takenGroups(const ParcelStep& step) override;
    void afterLineStored(const ParcelStep& step) override;
    void panelClosing(const ParcelStep& step) override;
    bool discardsParcels(const ParcelStep& step) override;

    // What the steps keep for one panel (exposed for tests).
    struct PanelParcels {
        std::vector<int> created;  // groups the list's editor created in this entry
        std::vector<int> taken;    // groups of the last "&Grabar" of the code below
        int takenCode = 0;
        bool hasTotal = false;     // a total above 0 was taken for takenCode
        Money total;
        bool stored = false;       // the line was stored with the taken groups
    };
    const PanelParcels* panel(const PerceptionCalculator& calc) const;

private:
    // The groups the entry created that a close deletes: those the stored line did not take (all
    // of them before it is stored).
    static std::vector<int> Orphans(const PanelParcels& p);

    std::map<const PerceptionCalculator*, PanelParcels> panels_;
};

}  // namespace tarvi::operations
