// The entries other subsystems call, with their parameters by reference in the objects' own
// order. Filled by the program's assembly; see Entry.h.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "shell/Entry.h"

#include <string>

namespace tarvi::shell::entries {

// Statements panel of an agent: mode (1 agent chosen in the panel, 0 fixed), agent.
extern Entry<int, std::string> WDECLARACIONMENSUAL;

// Deed register of a statement: mode (0), the statement. False when its close could not bring
// the statement's totals up to date (it said why).
extern Entry<int, StatementKey> WOPERACIONES;

// Deed editors: the statement key; the modify editor also the deed (DeedKey in its fields).
extern Entry<StatementKey> WNUEVAPERCEPCION;
extern Entry<StatementKey> WNUEVAPERCEPCIONEXTRA;
extern Entry<DeedKey, StatementKey> WMODFICAPERCEPCION;

// Operation entry of one deed: the deed, its date, and a text carried through (empty).
extern Entry<DeedKey, Date, std::string> WNUEVAOPERA;
extern Entry<DeedKey, Date, std::string> WNUEVAOPERAEXTRA;
// Operation view: the deed, the line number (PDetNro), the deed date.
extern Entry<DeedKey, int, Date> WVISUALIZAOPERA;

// Parcel list of one operation code of a deed: agent, operation description, code, the deed,
// the parcels' total (in-out) and OperaBaseImp.
extern Entry<DeedKey, std::string, int, Money, Money> WPARTIDAINMOBILIARIA;
// Its read-only view of a stored line: agent, description, code, the deed, the line (PDetNro).
extern Entry<DeedKey, std::string, int, long> WPARTIDAINMOBI2;

// Presentation panel: the statement and the amount to deposit.
extern Entry<StatementKey, Money> WGENERAR;
// Printed sworn statement and detail of operations of a statement.
extern Entry<StatementKey> RDDJJ;
extern Entry<StatementKey> RDETALLE;

// Certificate printout: agent, number, year, sequence; returns whether output was produced.
extern Entry<std::string, long, int, int> RCONSTANCIA;
// Numbers a deed's certificate: the deed; gets the number and the year. False when the draw
// failed (nothing written, said why); a certificate already held is no failure.
extern Entry<DeedKey, long, int> PGENERACONSTANCIA;
// Advance-payment slip panel of a deed: the deed, the statement's due date, the slip number,
// the deed's total and the payment date.
extern Entry<DeedKey, Date, long, Money, Date> WPAGOSADELANTADOS;

// Every entry above back to empty ("Opcion no disponible").
void ClearAll();

}  // namespace tarvi::shell::entries
