// DECLARA: one monthly sworn statement of an agent (sequence 0, or its n-th rectification).
#pragma once

#include "db/RecordMap.h"

namespace tarvi::db {

struct DeclaraRecord {
    std::string maeAgente;
    int decAno = 0;
    int decMes = 0;
    int decSec = 0;
    int decNroConsP = 0;
    int decNroConsU = 0;
    int decConsEmitidas = 0;
    int decEscNroP = 0;
    int decEscNroU = 0;
    int decCantEsc = 0;
    int decCantEscAnu = 0;
    Money decTotalPercibido;
    Money decPagosAdelan;
    int decCantPagosAdelan = 0;
    Money decMontoPagado;
    Money decMontoDepositar;
    int decPresentada = 0;
    std::string decPeriodo;
    int decPeriNro = 0;
    Date decFecVenc;
    int decConsAnuladas = 0;
};

const RecordMap<DeclaraRecord>& DeclaraMap();

}  // namespace tarvi::db
