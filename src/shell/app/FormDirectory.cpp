// One line per object: its name and what opening it from the application menu (or by name)
// runs. A line without an opener yet makes the object report "Opcion no disponible".
#include "shell/app/FormDirectory.h"

#include "db/Pinicio.h"
#include "shell/About.h"
#include "shell/AppEnv.h"
#include "shell/app/Utarvi.h"

#include <map>

namespace tarvi::shell {

namespace {

const std::map<std::string, Opener>& Directory() {
    static const std::map<std::string, Opener> directory = {
        {"PINICIO", [] { PINICIO(AppContext()); }},
        {"UTARVI", [] { UTARVI::GXObjDsp(); }},
        {"WACERCA", [] { WACERCA::GXObjDsp(); }},
        {"WGXABOUT", [] { WGXABOUT::GXObjDsp(); }},
        {"WAGENTES", nullptr},
        {"WPADRON", nullptr},
        {"WLOCALIDAD", nullptr},
        {"WFERIADOS", nullptr},
        {"WVENCIMIENTOS", nullptr},
        {"PIMPORTAFERIADOS", nullptr},
        {"PCAMBIADIA", nullptr},
        {"WCONSULTANOMENCLADOR", nullptr},
        {"PIMPORTANOMEN", nullptr},
        {"RNOMENCLA", nullptr},
        {"WDECLARACIONMENSUAL", nullptr},
    };
    return directory;
}

}  // namespace

bool IsAvailable(const std::string& name) {
    auto it = Directory().find(name);
    return it != Directory().end() && it->second;
}

bool OpenObject(const std::string& name) {
    auto it = Directory().find(name);
    if (it == Directory().end() || !it->second) {
        AppEnv::current().dialogs().message("Opcion no disponible", BoxIcon::None);
        return false;
    }
    it->second();
    return true;
}

std::vector<std::string> DirectoryNames() {
    std::vector<std::string> names;
    for (const auto& [name, opener] : Directory())
        names.push_back(name);
    return names;
}

}  // namespace tarvi::shell
