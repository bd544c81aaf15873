/*
 * Defines each entry forms call to reach later subsystems, all sixteen empty until filled.
 * ClearAll empties every one of them again.
 */
#include "shell/Entries.h"

namespace tarvi::shell::entries {

// The string is what name() reports. The template arguments are the parameters the filled function
// takes by reference.
Entry<int, std::string> WDECLARACIONMENSUAL("WDECLARACIONMENSUAL");
Entry<int, StatementKey> WOPERACIONES("WOPERACIONES");
Entry<StatementKey> WNUEVAPERCEPCION("WNUEVAPERCEPCION");
Entry<StatementKey> WNUEVAPERCEPCIONEXTRA("WNUEVAPERCEPCIONEXTRA");
Entry<DeedKey, StatementKey> WMODFICAPERCEPCION("WMODFICAPERCEPCION");
Entry<DeedKey, Date, std::string> WNUEVAOPERA("WNUEVAOPERA");
Entry<DeedKey, Date, std::string> WNUEVAOPERAEXTRA("WNUEVAOPERAEXTRA");
Entry<DeedKey, int, Date> WVISUALIZAOPERA("WVISUALIZAOPERA");
Entry<DeedKey, std::string, int, Money, Money> WPARTIDAINMOBILIARIA("WPARTIDAINMOBILIARIA");
Entry<DeedKey, std::string, int, long> WPARTIDAINMOBI2("WPARTIDAINMOBI2");
Entry<StatementKey, Money> WGENERAR("WGENERAR");
Entry<StatementKey> RDDJJ("RDDJJ");
Entry<StatementKey> RDETALLE("RDETALLE");
Entry<std::string, long, int, int> RCONSTANCIA("RCONSTANCIA");
Entry<DeedKey, long, int> PGENERACONSTANCIA("PGENERACONSTANCIA");
Entry<DeedKey, Date, long, Money, Date> WPAGOSADELANTADOS("WPAGOSADELANTADOS");

// An entry added above must be cleared here too, or it keeps its function after ClearAll. Once
// cleared, a call shows "Opcion no disponible" and returns false.
void ClearAll() {
    WDECLARACIONMENSUAL.clear();
    WOPERACIONES.clear();
    WNUEVAPERCEPCION.clear();
    WNUEVAPERCEPCIONEXTRA.clear();
    WMODFICAPERCEPCION.clear();
    WNUEVAOPERA.clear();
    WNUEVAOPERAEXTRA.clear();
    WVISUALIZAOPERA.clear();
    WPARTIDAINMOBILIARIA.clear();
    WPARTIDAINMOBI2.clear();
    WGENERAR.clear();
    RDDJJ.clear();
    RDETALLE.clear();
    RCONSTANCIA.clear();
    PGENERACONSTANCIA.clear();
    WPAGOSADELANTADOS.clear();
}

}  // namespace tarvi::shell::entries
