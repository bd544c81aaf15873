#include "shell/Entries.h"

namespace tarvi::shell::entries {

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
Entry<DeedKey> PACTUALCONSTANCIA("PACTUALCONSTANCIA");
Entry<DeedKey, long, int> PGENERACONSTANCIA("PGENERACONSTANCIA");
Entry<DeedKey, Date, long, Money, Date> WPAGOSADELANTADOS("WPAGOSADELANTADOS");

}  // namespace tarvi::shell::entries
