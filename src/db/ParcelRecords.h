// PERPADRON (a parcel group of a deed's real-estate operation) and PERPADRON1 (its parcels).
// Their numeric columns are DOUBLE in the file.
#pragma once

#include "db/RecordMap.h"

namespace tarvi::db {

struct PerpadronRecord {
    int pPadNro = 0;
    std::string maeAgente;
    std::string pCabEsPro;
    int pCabEsNro = 0;
    int pCabEsAno = 0;
    int pCabEsBis = 0;
    int pCabEsSec = 0;
    int pPadOperaNro = 0;
    Money pPadTotal;
    std::string pPadConfir;
    int pPadDetNro = 0;  // the operation line that took the group when it was stored; 0 none
};

struct Perpadron1Record {
    int pPadNro = 0;
    std::string maeAgente;
    std::string pCabEsPro;
    int pCabEsNro = 0;
    int pCabEsAno = 0;
    int pCabEsBis = 0;
    int pCabEsSec = 0;
    int pPadLin = 0;
    int pPadCert = 0;
    Date pPadFecReg;
    std::string pPadPadLet;
    int pPadPadReg = 0;
    int pPadPadPad = 0;
    int pPadPadPH = 0;
    std::string pPadTInmue;
    Money pPadVir;
    Money pPadValFis;
    Money pPadPrecCon;
    Money pPadParteInd;
    Money pPadImporte;
};

const RecordMap<PerpadronRecord>& PerpadronMap();
const RecordMap<Perpadron1Record>& Perpadron1Map();

}  // namespace tarvi::db
