// The record maps of the statement, deed, certificate, parcel and submission tables.
#include "db/DeedRecords.h"
#include "db/FileRecords.h"
#include "db/ParcelRecords.h"
#include "db/StatementRecords.h"

namespace tarvi::db {

// Each map is a function-local static: it is built on the first call, once even if calls race, and
// lives to the end of the program. DECLARA is read over IDECLARA; the four numbered entries
// (agent, year, month, sequence) head the list. Per Recordset's columnsOf, record maps look their
// names up once rather than on every read.
const RecordMap<DeclaraRecord>& DeclaraMap() {
    using R = DeclaraRecord;
    static const RecordMap<R> map("DECLARA", "IDECLARA",
        {{"MaeAgente", &R::maeAgente, 0},
         {"DecAno", &R::decAno, 1},
         {"DecMes", &R::decMes, 2},
         {"DecSec", &R::decSec, 3},
         {"DecNroConsP", &R::decNroConsP},
         {"DecNroConsU", &R::decNroConsU},
         {"DecConsEmitidas", &R::decConsEmitidas},
         {"DecEscNroP", &R::decEscNroP},
         {"DecEscNroU", &R::decEscNroU},
         {"DecCantEsc", &R::decCantEsc},
         {"DecCantEscAnu", &R::decCantEscAnu},
         {"DecTotalPercibido", &R::decTotalPercibido},
         {"DecPagosAdelan", &R::decPagosAdelan},
         {"DecCantPagosAdelan", &R::decCantPagosAdelan},
         {"DecMontoPagado", &R::decMontoPagado},
         {"DecMontoDepositar", &R::decMontoDepositar},
         {"DecPresentada", &R::decPresentada},
         {"DecPeriodo", &R::decPeriodo},
         {"DecPeriNro", &R::decPeriNro},
         {"DecFecVenc", &R::decFecVenc},
         {"DecConsAnuladas", &R::decConsAnuladas}});
    return map;
}

// PERCABE over IPERCABE numbers six leading entries: the agent and the five PCabEs fields. DecAno,
// DecMes and DecSec sit here unnumbered, naming the DECLARA row the header belongs to by the same
// fields that DeclaraMap numbers.
const RecordMap<PercabeRecord>& PercabeMap() {
    using R = PercabeRecord;
    static const RecordMap<R> map("PERCABE", "IPERCABE",
        {{"MaeAgente", &R::maeAgente, 0},
         {"PCabEsPro", &R::pCabEsPro, 1},
         {"PCabEsNro", &R::pCabEsNro, 2},
         {"PCabEsAno", &R::pCabEsAno, 3},
         {"PCabEsBis", &R::pCabEsBis, 4},
         {"PCabEsSec", &R::pCabEsSec, 5},
         {"DecAno", &R::decAno},
         {"DecMes", &R::decMes},
         {"DecSec", &R::decSec},
         {"PCabFecha", &R::pCabFecha},
         {"PCabMes", &R::pCabMes},
         {"PCabAno", &R::pCabAno},
         {"PCabTotalSel", &R::pCabTotalSel},
         {"PCabCantOper", &R::pCabCantOper},
         {"PCabAnula", &R::pCabAnula},
         {"PCabFecGraba", &R::pCabFecGraba},
         {"PCabImpreso", &R::pCabImpreso},
         {"PCabBoleta", &R::pCabBoleta},
         {"PCabBolFPago", &R::pCabBolFPago},
         {"PCabBolNLiq", &R::pCabBolNLiq},
         {"PCabBolALiq", &R::pCabBolALiq},
         {"PCabNroCons", &R::pCabNroCons},
         {"PCabAnoCons", &R::pCabAnoCons},
         {"PCabPadNro", &R::pCabPadNro},
         {"PCabPadCuit", &R::pCabPadCuit},
         {"PCabPadNom", &R::pCabPadNom},
         {"PCabBolImporte", &R::pCabBolImporte}});
    return map;
}

// PERDETA over IPERDETA numbers seven entries, with PDetNro at 0 ahead of the agent, unlike
// PERCABE where the agent is 0. Behind the detail number come the same agent and PCabEs fields
// that PercabeMap numbers.
const RecordMap<PerdetaRecord>& PerdetaMap() {
    using R = PerdetaRecord;
    static const RecordMap<R> map("PERDETA", "IPERDETA",
        {{"PDetNro", &R::pDetNro, 0},
         {"MaeAgente", &R::maeAgente, 1},
         {"PCabEsPro", &R::pCabEsPro, 2},
         {"PCabEsNro", &R::pCabEsNro, 3},
         {"PCabEsAno", &R::pCabEsAno, 4},
         {"PCabEsBis", &R::pCabEsBis, 5},
         {"PCabEsSec", &R::pCabEsSec, 6},
         {"PDetOperaNro", &R::pDetOperaNro},
         {"PDetOperaDesc", &R::pDetOperaDesc},
         {"PDetTipo", &R::pDetTipo},
         {"PDetAlic", &R::pDetAlic},
         {"PDetSujeto", &R::pDetSujeto},
         {"PDetProvin", &R::pDetProvin},
         {"PDetFecInst", &R::pDetFecInst},
         {"PDetFecVen", &R::pDetFecVen},
         {"PDetValFis", &R::pDetValFis},
         {"PDetCantAno", &R::pDetCantAno},
         {"PDetMasDe", &R::pDetMasDe},
         {"PDetBImp", &R::pDetBImp},
         {"PDetImpCalc", &R::pDetImpCalc},
         {"PDetTipExe", &R::pDetTipExe},
         {"PDetResNro", &R::pDetResNro},
         {"PDetResAno", &R::pDetResAno},
         {"PDetPorExe", &R::pDetPorExe},
         {"PDetFecRes", &R::pDetFecRes},
         {"PDetPerDes", &R::pDetPerDes},
         {"PDetPerHas", &R::pDetPerHas},
         {"PDetLiqNro", &R::pDetLiqNro},
         {"PDetLiqAno", &R::pDetLiqAno},
         {"PDetPlanNro", &R::pDetPlanNro},
         {"PDetPlanAno", &R::pDetPlanAno},
         {"PDetImpDeu", &R::pDetImpDeu},
         {"PDetImpSel", &R::pDetImpSel},
         {"PDetAnula", &R::pDetAnula},
         {"PDetObs", &R::pDetObs},
         {"PDetPercibe", &R::pDetPercibe},
         {"PDetNoPerc", &R::pDetNoPerc},
         {"PDetOperaCalc", &R::pDetOperaCalc},
         {"PDetExCuil", &R::pDetExCuil}});
    return map;
}

// CONSTANCIA over ICONSTANCIA numbers only the agent, year and number. The PCabEs fields that
// PercabeMap numbers are plain fields here, tying a certificate to its header row.
const RecordMap<ConstanciaRecord>& ConstanciaMap() {
    using R = ConstanciaRecord;
    static const RecordMap<R> map("CONSTANCIA", "ICONSTANCIA",
        {{"MaeAgente", &R::maeAgente, 0},
         {"ConstaAno", &R::constaAno, 1},
         {"ConstaNro", &R::constaNro, 2},
         {"PCabEsPro", &R::pCabEsPro},
         {"PCabEsNro", &R::pCabEsNro},
         {"PCabEsAno", &R::pCabEsAno},
         {"PCabEsBis", &R::pCabEsBis},
         {"PCabEsSec", &R::pCabEsSec},
         {"ConstaAnu", &R::constaAnu}});
    return map;
}

// PERPADRON over IPERPADRON numbers seven entries in the same order as PerdetaMap: its own number
// first, then the agent and the PCabEs fields.
const RecordMap<PerpadronRecord>& PerpadronMap() {
    using R = PerpadronRecord;
    static const RecordMap<R> map("PERPADRON", "IPERPADRON",
        {{"PPadNro", &R::pPadNro, 0},
         {"MaeAgente", &R::maeAgente, 1},
         {"PCabEsPro", &R::pCabEsPro, 2},
         {"PCabEsNro", &R::pCabEsNro, 3},
         {"PCabEsAno", &R::pCabEsAno, 4},
         {"PCabEsBis", &R::pCabEsBis, 5},
         {"PCabEsSec", &R::pCabEsSec, 6},
         {"PPadOperaNro", &R::pPadOperaNro},
         {"PPadTotal", &R::pPadTotal},
         {"PPadConfir", &R::pPadConfir},
         {"PPadDetNro", &R::pPadDetNro}});
    return map;
}

// PERPADRON1 is read over "IPERPADRON11", the name as given. Its first seven numbered entries
// match PerpadronMap's, and PPadLin is an eighth, numbered 7.
const RecordMap<Perpadron1Record>& Perpadron1Map() {
    using R = Perpadron1Record;
    static const RecordMap<R> map("PERPADRON1", "IPERPADRON11",
        {{"PPadNro", &R::pPadNro, 0},
         {"MaeAgente", &R::maeAgente, 1},
         {"PCabEsPro", &R::pCabEsPro, 2},
         {"PCabEsNro", &R::pCabEsNro, 3},
         {"PCabEsAno", &R::pCabEsAno, 4},
         {"PCabEsBis", &R::pCabEsBis, 5},
         {"PCabEsSec", &R::pCabEsSec, 6},
         {"PPadLin", &R::pPadLin, 7},
         {"PPadCert", &R::pPadCert},
         {"PPadFecReg", &R::pPadFecReg},
         {"PPadPadLet", &R::pPadPadLet},
         {"PPadPadReg", &R::pPadPadReg},
         {"PPadPadPad", &R::pPadPadPad},
         {"PPadPadPH", &R::pPadPadPH},
         {"PPadTInmue", &R::pPadTInmue},
         {"PPadVir", &R::pPadVir},
         {"PPadValFis", &R::pPadValFis},
         {"PPadPrecCon", &R::pPadPrecCon},
         {"PPadParteInd", &R::pPadParteInd},
         {"PPadImporte", &R::pPadImporte}});
    return map;
}

// ARCHIVO over IARCHIVO numbers the four fields DeclaraMap numbers, in the same order, and then
// ArchivoNro as a fifth. ArchivoLin and ArchivoChar are plain fields.
const RecordMap<ArchivoRecord>& ArchivoMap() {
    using R = ArchivoRecord;
    static const RecordMap<R> map("ARCHIVO", "IARCHIVO",
        {{"MaeAgente", &R::maeAgente, 0},
         {"DecAno", &R::decAno, 1},
         {"DecMes", &R::decMes, 2},
         {"DecSec", &R::decSec, 3},
         {"ArchivoNro", &R::archivoNro, 4},
         {"ArchivoLin", &R::archivoLin},
         {"ArchivoChar", &R::archivoChar}});
    return map;
}

}  // namespace tarvi::db
