// PERCABE (deed headers), PERDETA (operation lines of a deed) and CONSTANCIA (perception
// certificates). Deeds and lines carry the statement sequence PCabEsSec in their keys.
#pragma once

#include "db/RecordMap.h"

namespace tarvi::db {

struct PercabeRecord {
    std::string maeAgente;
    std::string pCabEsPro;
    int pCabEsNro = 0;
    int pCabEsAno = 0;
    int pCabEsBis = 0;
    int pCabEsSec = 0;
    int decAno = 0;
    int decMes = 0;
    int decSec = 0;
    Date pCabFecha;
    int pCabMes = 0;
    int pCabAno = 0;
    Money pCabTotalSel;
    int pCabCantOper = 0;
    std::string pCabAnula;
    Date pCabFecGraba;
    int pCabImpreso = 0;
    int pCabBoleta = 0;
    Date pCabBolFPago;
    int pCabBolNLiq = 0;
    int pCabBolALiq = 0;
    int pCabNroCons = 0;
    int pCabAnoCons = 0;
    int pCabPadNro = 0;
    std::int64_t pCabPadCuit = 0;  // CUIT digits
    std::string pCabPadNom;
    // The slip's amount as last printed while unpaid, and so what its payment paid; 0 when none
    // was recorded (see db/SlipAmount.h). Lines added or deleted after the payment change
    // PCabTotalSel, never this.
    Money pCabBolImporte;
};

struct PerdetaRecord {
    int pDetNro = 0;
    std::string maeAgente;
    std::string pCabEsPro;
    int pCabEsNro = 0;
    int pCabEsAno = 0;
    int pCabEsBis = 0;
    int pCabEsSec = 0;
    int pDetOperaNro = 0;
    std::string pDetOperaDesc;
    int pDetTipo = 0;
    Money pDetAlic;
    int pDetSujeto = 0;
    std::string pDetProvin;
    Date pDetFecInst;
    Date pDetFecVen;
    Money pDetValFis;
    int pDetCantAno = 0;
    int pDetMasDe = 0;
    Money pDetBImp;
    Money pDetImpCalc;
    int pDetTipExe = 0;
    int pDetResNro = 0;
    int pDetResAno = 0;
    Money pDetPorExe;
    Date pDetFecRes;
    int pDetPerDes = 0;
    int pDetPerHas = 0;
    int pDetLiqNro = 0;
    int pDetLiqAno = 0;
    int pDetPlanNro = 0;
    int pDetPlanAno = 0;
    Money pDetImpDeu;
    Money pDetImpSel;
    int pDetAnula = 0;
    std::string pDetObs;
    std::string pDetPercibe;
    int pDetNoPerc = 0;
    std::string pDetOperaCalc;
    std::int64_t pDetExCuil = 0;  // CUIT digits of the other jurisdiction's notary
};

struct ConstanciaRecord {
    std::string maeAgente;
    int constaAno = 0;
    int constaNro = 0;
    std::string pCabEsPro;
    int pCabEsNro = 0;
    int pCabEsAno = 0;
    int pCabEsBis = 0;
    int pCabEsSec = 0;
    int constaAnu = 0;
};

const RecordMap<PercabeRecord>& PercabeMap();
const RecordMap<PerdetaRecord>& PerdetaMap();
const RecordMap<ConstanciaRecord>& ConstanciaMap();

}  // namespace tarvi::db
