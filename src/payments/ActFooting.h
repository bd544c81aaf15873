// What a certificate or a slip stands on, read again by each act at its start: inside the act's
// own transaction when it draws a number, under the read lock it prints from when it prints
// (deeds/DeedFooting.h). A deed saved, with its lines, that perceives more than 0.00; a slip
// also only for a deed not "Sin Efecto" (a certificate of one prints "ANULADA"), and a number
// only in a statement not presented. The register opens the slip panel only for a total above
// 0; another workstation may have emptied, annulled or deleted the deed since.
#pragma once

#include "db/Context.h"
#include "statements/Footing.h"

#include <string>

namespace tarvi::payments {

inline constexpr unsigned kCertificateDeed =
    statements::kNeedSavedDeed | statements::kNeedDeedLines | statements::kNeedPerception;
inline constexpr unsigned kSlipDeed = kCertificateDeed | statements::kNeedLiveDeed;
inline constexpr unsigned kNumberedDeed = kSlipDeed | statements::kNeedOpenStatement;

// Says why an act did nothing, once the connection's write transaction has ended (at once when
// none is open): what changed followed by `consequence` ("No se generó el Nro de Boleta."); a
// presented statement and a file held elsewhere in the words every refused task says them; a
// failed read as the data file's failure, told once.
void TellLack(Context& ctx, statements::Lack lack, const std::string& consequence);

}  // namespace tarvi::payments
