/*
 * Implements the parcel hooks with one PanelParcels record per calculator, keyed by its address.
 * afterCodeCheck opens the parcel list and records the groups created, deleted and taken.
 * takenGroups hands the taken groups to the save, and afterLineStored marks them kept.
 * panelClosing drops the record and deletes the created groups that were not kept.
 */
#include "operations/ui/ParcelSteps.h"

#include "operations/Parcels.h"
#include "operations/PerceptionCalculator.h"
#include "operations/ui/ParcelFormParts.h"
#include "operations/ui/WPARTIDAINMOBILIARIA.h"

#include <algorithm>

namespace tarvi::operations {

const ParcelSteps::PanelParcels* ParcelSteps::panel(const PerceptionCalculator& calc) const {
    auto it = panels_.find(&calc);
    return it == panels_.end() ? nullptr : &it->second;
}

std::optional<Money> ParcelSteps::afterCodeCheck(const ParcelStep& step) {
    // operator[] creates an empty record the first time a panel checks a code.
    PanelParcels& p = panels_[&step.calc];
    const int codeInBox = step.calc.values().operaNro;
    if (codeInBox != p.takenCode) {
        // The mark and the total belong to their code: another code starts afresh.
        p.hasTotal = false;
        p.total = Money{};
        p.taken.clear();
        p.takenCode = codeInBox;
    }
    // The same code again: its valuation stays the parcels' total (recomputed by the panel).
    if (p.hasTotal)
        return p.total;
    if (!step.calc.parcelsListWanted())
        return std::nullopt;
    const nomenclator::NomenclatorRow& code = step.calc.lastCodeFound();

    // The list receives copies of these values, and total carries back the sum it returns.
    std::string agent = step.deed.agent;
    std::string descrip = code.descrip;
    int nro = code.nro;
    int ano = step.deed.year;
    int bis = step.deed.bis;
    long number = step.deed.number;
    std::string pro = step.deed.protocol;
    int sec = step.deed.sequence;
    Money total = p.total;
    Money baseImp = code.baseImp;
    ParcelListResult result;
    WPARTIDAINMOBILIARIA::GXObjDsp(agent, descrip, nro, ano, bis, number, pro, sec, total, baseImp, &result);
    for (int g : result.createdGroups)
        if (std::find(p.created.begin(), p.created.end(), g) == p.created.end())
            p.created.push_back(g);
    const auto gone = [&result](int g) {
        return std::find(result.deletedGroups.begin(), result.deletedGroups.end(), g) != result.deletedGroups.end();
    };
    // Groups the list's Cancelar deleted are no longer the entry's, so they leave both created and
    // taken.
    std::erase_if(p.created, gone);
    std::erase_if(p.taken, gone);
    if (result.saved) {
        p.taken = result.takenGroups;
        p.takenCode = code.nro;
        p.total = total;
        p.hasTotal = total > Money{};
    }
    // The total is returned whether or not the list saved; only a save makes it the code's kept
    // total.
    return total;
}

std::vector<int> ParcelSteps::takenGroups(const ParcelStep& step) {
    const PanelParcels* p = panel(step.calc);
    // Only the code in the box takes groups (the code check keeps them so).
    if (!p || p->takenCode != step.calc.values().operaNro)
        return {};
    return p->taken;
}

void ParcelSteps::afterLineStored(const ParcelStep& step) { panels_[&step.calc].stored = true; }

std::vector<int> ParcelSteps::Orphans(const PanelParcels& p) {
    std::vector<int> orphans;
    for (int g : p.created)
        if (!p.stored || std::find(p.taken.begin(), p.taken.end(), g) == p.taken.end())
            orphans.push_back(g);
    return orphans;
}

bool ParcelSteps::discardsParcels(const ParcelStep& step) {
    const PanelParcels* p = panel(step.calc);
    return p && !Orphans(*p).empty();
}

void ParcelSteps::panelClosing(const ParcelStep& step) {
    auto it = panels_.find(&step.calc);
    if (it == panels_.end())
        return;
    // The record is copied before erase, which would invalidate a reference into the map.
    const PanelParcels p = it->second;
    panels_.erase(it);
    const std::vector<int> orphans = Orphans(p);
    if (orphans.empty())
        return;
    const GroupsWritten deleted = PELIMINAINMUE(step.ctx, step.deed, orphans);
    // A failed deletion is reported, but the record is already erased, so it is not retried.
    if (deleted.outcome != db::RecordOutcome::Done)
        TellNotWritten(step.ctx.dialogs, deleted.outcome);
}

}  // namespace tarvi::operations
