/*
 * Installs ParcelSteps as the parcel hooks, then registers the parcel list and its view as entry
 * callbacks. The callbacks spread the deed key into each form's GXObjDsp arguments, and every one
 * returns true.
 */
#include "operations/ui/ParcelEntries.h"

#include "operations/ui/ParcelSteps.h"
#include "operations/ui/WPARTIDAINMOBILIARIA.h"
#include "shell/Entries.h"

namespace tarvi::operations {

void FillParcelEntries() {
    // Replacing the hooks destroys any previously installed ones along with their per-panel state.
    SetParcelHooks(std::make_unique<ParcelSteps>());
    shell::entries::WPARTIDAINMOBILIARIA.fill(
        [](DeedKey& deed, std::string& descrip, int& code, Money& total, Money& baseImp) {
            WPARTIDAINMOBILIARIA::GXObjDsp(deed.agent, descrip, code, deed.year, deed.bis, deed.number,
                                           deed.protocol, deed.sequence, total, baseImp);
            return true;
        });
    shell::entries::WPARTIDAINMOBI2.fill([](DeedKey& deed, std::string& descrip, int& code, long& line) {
        WPARTIDAINMOBI2::GXObjDsp(deed.agent, descrip, code, deed.year, deed.bis, deed.number, deed.protocol,
                                  deed.sequence, line);
        return true;
    });
}

}  // namespace tarvi::operations
