// ARCHIVO: the staged lines of the last submission file written.
#pragma once

#include "db/RecordMap.h"

namespace tarvi::db {

struct ArchivoRecord {
    std::string maeAgente;
    int decAno = 0;
    int decMes = 0;
    int decSec = 0;
    int archivoNro = 0;
    int archivoLin = 0;
    std::string archivoChar;
};

const RecordMap<ArchivoRecord>& ArchivoMap();

}  // namespace tarvi::db
