// What a deed header's fields tell of its life.
#pragma once

#include "common/Format.h"
#include "db/DeedRecords.h"

namespace tarvi::deeds {

// Never saved: the header that "&Agregar" inserted (key and statement alone), with no save or
// annulment since; each of them stamps the recording date, a save the date and payer as well.
// Its lines may be stored while its date, payer and total are not: an editor still at work, or
// one that never reached its save (a workstation switched off half-way).
inline bool NeverSaved(const db::PercabeRecord& header) {
    return header.pCabFecGraba.isEmpty() && header.pCabFecha.isEmpty() && header.pCabPadNro == 0 &&
           header.pCabPadCuit == 0 && Trim(header.pCabPadNom).empty() && TrimRight(header.pCabAnula) != "S";
}

}  // namespace tarvi::deeds
