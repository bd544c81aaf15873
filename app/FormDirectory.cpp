// One line per object: its name and what opening it from the application menu (or by name)
// runs. A line without an opener yet makes the object report "Opcion no disponible".
#include "app/FormDirectory.h"

#include "db/Pinicio.h"
#include "registries/ui/WAGENTES.h"
#include "registries/ui/WLOCALIDAD.h"
#include "registries/ui/WPADRON.h"
#include "shell/About.h"
#include "shell/AppEnv.h"
#include "shell/Entries.h"
#include "app/Utarvi.h"
#include "calendar/DayGroups.h"
#include "calendar/ImportHolidays.h"
#include "calendar/ui/WFERIADOS.h"
#include "calendar/ui/WVENCIMIENTOS.h"
#include "nomenclator/NomenclatorImport.h"
#include "nomenclator/ui/NomenclatorPrint.h"
#include "nomenclator/ui/WCONSULTANOMENCLADOR.h"

#include <map>

namespace tarvi::shell {

namespace {

// The table is a function-local static built on the first call and shared by every later lookup;
// std::map keeps the names in sorted order.
const std::map<std::string, Opener>& Directory() {
    static const std::map<std::string, Opener> directory = {
        {"PINICIO", [] {
             // Runs the start-up upgrade of the data file. A failed outcome is only shown as a
             // warning naming the file's path, and the opener still returns normally.
             Context& ctx = AppContext();
             if (const UpgradeOutcome done = PINICIO(ctx); !done.ok())
                 ctx.dialogs.message(UpgradeFailureText(ctx.db.path(), done), BoxIcon::Warning);
         }},
        {"UTARVI", [] { UTARVI::GXObjDsp(); }},
        {"WACERCA", [] { WACERCA::GXObjDsp(); }},
        {"WGXABOUT", [] { WGXABOUT::GXObjDsp(); }},
        {"WAGENTES", [] { registries::WAGENTES::GXObjDsp(); }},
        {"WPADRON", [] { int padron = 0, mode = 0; registries::WPADRON::GXObjDsp(padron, mode); }},
        {"WLOCALIDAD", [] { std::string pos, des; int mode = 0, code = 0, prov = 0; registries::WLOCALIDAD::GXObjDsp(pos, mode, code, des, prov); }},
        {"WFERIADOS", [] { calendar::WFERIADOS::GXObjDsp(); }},
        {"WVENCIMIENTOS", [] { calendar::WVENCIMIENTOS::GXObjDsp(); }},
        {"PIMPORTAFERIADOS", [] { calendar::PIMPORTAFERIADOS(AppContext()); }},
        {"PCAMBIADIA", [] { calendar::PCAMBIADIA(AppContext()); }},
        {"WCONSULTANOMENCLADOR", [] { int opcion = 1, code = 0; nomenclator::WCONSULTANOMENCLADOR::GXObjDsp(opcion, code); }},
        {"PIMPORTANOMEN", [] { nomenclator::PIMPORTANOMEN(AppContext()); }},
        {"RNOMENCLA", [] { nomenclator::RunRNOMENCLA(); }},
        {"WDECLARACIONMENSUAL", [] { int mode = 1; std::string agent; entries::WDECLARACIONMENSUAL(AppEnv::current().dialogs(), mode, agent); }},
    };
    return directory;
}

}  // namespace

bool IsAvailable(const std::string& name) {
    auto it = Directory().find(name);
    // An entry whose std::function is empty counts as unavailable, the same as an unknown name.
    return it != Directory().end() && it->second;
}

bool OpenObject(const std::string& name) {
    auto it = Directory().find(name);
    // An unknown name and an empty opener both give the same plain box and return false, so
    // callers cannot tell the two cases apart.
    if (it == Directory().end() || !it->second) {
        AppEnv::current().dialogs().message("Opcion no disponible", BoxIcon::None);
        return false;
    }
    // The opener runs before this returns. True only means the opener was called, not that the
    // object it opens succeeded.
    it->second();
    return true;
}

std::vector<std::string> DirectoryNames() {
    // Names come out in the map's ascending order, for example PINICIO before UTARVI.
    std::vector<std::string> names;
    for (const auto& [name, opener] : Directory())
        names.push_back(name);
    return names;
}

}  // namespace tarvi::shell
