// A deed header never saved: what "Agregar" inserted (key and statement alone), with no save or
// annulment since; each of them stamps the recording date, a save the date and payer as well.
// Its lines may be stored while its date, payer and total are not: an editor still at work, or
// one that never reached its save (a workstation switched off half-way). Such a deed is no
// deed of its statement yet: it is not counted, printed, copied or written.
#pragma once

#include "common/Format.h"
#include "db/DeedRecords.h"
#include "db/RecordMap.h"

#include <algorithm>
#include <vector>

namespace tarvi::db {

inline bool NeverSaved(const PercabeRecord& header) {
    return header.pCabFecGraba.isEmpty() && header.pCabFecha.isEmpty() && header.pCabPadNro == 0 &&
           header.pCabPadCuit == 0 && Trim(header.pCabPadNom).empty() && TrimRight(header.pCabAnula) != "S";
}

// The header fields NeverSaved reads, for a reader of a few fields.
inline const FieldSubset& NeverSavedFields() {
    static const FieldSubset fields =
        PercabeMap().subset({"PCabFecGraba", "PCabFecha", "PCabPadNro", "PCabPadCuit", "PCabPadNom", "PCabAnula"});
    return fields;
}

// The deeds but those never saved, in their order.
inline std::vector<PercabeRecord> WithoutNeverSaved(std::vector<PercabeRecord> deeds) {
    deeds.erase(std::remove_if(deeds.begin(), deeds.end(), [](const PercabeRecord& d) { return NeverSaved(d); }),
                deeds.end());
    return deeds;
}

}  // namespace tarvi::db
