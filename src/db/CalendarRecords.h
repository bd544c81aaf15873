// FERIADO (non-working days) and VENAGENTE (due date of a period's statement by day group).
#pragma once

#include "db/RecordMap.h"

namespace tarvi::db {

struct FeriadoRecord {
    Date feriadoFecha;
    std::string feriadoDesc;
};

struct VenagenteRecord {
    int venAno = 0;
    int venMes = 0;
    int venDia = 0;          // day group
    Date venFecha;
    std::string venDesc;
};

const RecordMap<FeriadoRecord>& FeriadoMap();
const RecordMap<VenagenteRecord>& VenagenteMap();

}  // namespace tarvi::db
