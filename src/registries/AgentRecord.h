// One perception agent as the agent editor and the agent writer exchange it: every MAESTRO
// field but MaeGrupo (always "RS") and MaeDia (the writer's own).
#pragma once

#include "common/Date.h"
#include "common/Money.h"

#include <cstdint>
#include <string>

namespace tarvi::registries {

struct AgentRecord {
    std::string maeAgente;   // agent number, the key
    int maeBolPago = 0;      // last advance-payment slip before the system
    std::string maeCalle;
    int maeConsAno = 0;
    std::int32_t maeConsNro = 0;
    Money maeCuit;
    std::string maeDpto;
    int maeEscAno = 0;
    std::int32_t maeEscNro = 0;
    Date maeFecIni;
    std::string maeLet;
    std::string maeMail;
    std::string maeNombre;
    int maeNroReg = 0;
    std::string maeOfic;
    std::string maePiso;
    std::int32_t maePuerta = 0;
    int maeRec = 0;
    std::int32_t maeReg = 0;
    std::string maeTel;
    std::string maeTitAds;   // "T" titular, "A" adscripto
    int locCod = 0;
    std::string maeTAgente;  // counterpart notary
    Money maeTCuit;
    std::string maeTipo;     // counterpart's role, the opposite of maeTitAds
    std::string maeTNom;
    int maeEscBAno = 0;      // MAEESCBANO
    std::int32_t maeEscBNro = 0;  // MAEESCBNRO
};

}  // namespace tarvi::registries
