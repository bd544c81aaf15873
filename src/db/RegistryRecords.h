// SISTEMA (version rows), MAESTRO (perception agents), LOCALIDAD (localities) and PADRON
// (taxpayers). CUITs are tax ids, not amounts.
#pragma once

#include "db/RecordMap.h"

namespace tarvi::db {

struct SistemaRecord {
    int sistemaNro = 0;
    Money sistemaVs;
    Date sistemaFecAct;
    std::string sistemaDescrip;
};

// Every field of an agent. MaeGrupo is always "RS" and MaeDia comes from the CUIT on insert:
// the agent writer sets both, whatever the record holds.
struct MaestroRecord {
    std::string maeAgente;   // agent number, the key
    TaxId maeCuit;
    std::string maeGrupo;
    std::string maeNombre;
    std::string maeTitAds;   // MaeTit_ads: "T" titular, "A" adscripto
    int maeNroReg = 0;
    std::string maeLet;
    int maeRec = 0;
    int maeReg = 0;
    std::string maeCalle;
    int maePuerta = 0;
    std::string maePiso;
    std::string maeDpto;
    std::string maeOfic;
    std::string maeTel;
    std::string maeMail;
    int locCod = 0;
    Date maeFecIni;
    std::string maeTipo;     // counterpart's role, the opposite of maeTitAds
    std::string maeTNom;     // counterpart notary
    TaxId maeTCuit;
    std::string maeTAgente;
    int maeDia = 0;          // day group 8, 9 or 10
    int maeBolPago = 0;      // last advance-payment slip before the system
    int maeConsAno = 0;
    int maeConsNro = 0;
    int maeEscAno = 0;
    int maeEscNro = 0;
    int maeEscBNro = 0;      // MAEESCBNRO
    int maeEscBAno = 0;      // MAEESCBANO
};

struct LocalidadRecord {
    int locCod = 0;
    int locProv = 0;         // a ProvinceCode
    std::string locDes;
    std::string locPos;      // postal code
};

// A taxpayer. The address fields are never written by the system: rows it creates leave them
// empty and its updates keep them.
struct PadronRecord {
    int padronNro = 0;
    std::string maeAgente;   // the agent that registered the taxpayer
    std::string padronNomCont;
    int padronTipo = 0;      // TaxpayerIdType
    TaxId padronCuitCont;    // identification number
    std::string padronCalleCont;
    int padronPuertaCont = 0;
    std::string padronPisoCont;
    std::string padronDptoCont;
    std::string padronOficCont;
    int padronLocCod = 0;
};

const RecordMap<SistemaRecord>& SistemaMap();
const RecordMap<MaestroRecord>& MaestroMap();
const RecordMap<LocalidadRecord>& LocalidadMap();
const RecordMap<PadronRecord>& PadronMap();

}  // namespace tarvi::db
