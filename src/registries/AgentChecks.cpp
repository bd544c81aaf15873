/*
 * Evaluates every check up front into a table and collects the messages of the refused ones in
 * table order, so several refusals can come back together and one message can repeat: a blank
 * postal code and locCod 0 both give "Ingrese Localidad".
 */
#include "registries/AgentChecks.h"

#include "common/Format.h"

namespace tarvi::registries {

std::vector<std::string> CheckAgentForSave(const AgentRecord& a, const std::string& postalCode) {
    // Only a MaeTitAds of "A" after trailing blanks are cut asks for the titular's name, CUIT and
    // agent; " A" is not adscripto, yet it passes the non-empty check.
    const bool adscripto = TrimRight(a.maeTitAds) == "A";
    const struct {
        bool refused;
        const char* message;
    } checks[] = {
        {Trim(a.maeAgente).empty(), "Nro Agente Erróneo!"},
        {a.maeCuit.isZero(), "CUIT Incorrecto"},
        {Trim(a.maeTitAds).empty(), "Ingrese Titular ó Adscripto"},
        {Trim(a.maeNombre).empty(), "Ingrese Nombre"},
        {a.maeNroReg == 0, "Ingrese Nro Registro"},
        {Trim(a.maeLet).empty(), "Ingrese Letra"},
        {a.maeRec == 0 || a.maeRec > 5, "Nro de Registro Incorrecto"},
        {a.maeReg <= 0, "Nro de Registro Incorrecto"},
        {a.maeFecIni.isEmpty(), "Ingrese Fecha de Inicio"},
        {Trim(a.maeCalle).empty(), "Ingrese Calle"},
        {Trim(postalCode).empty(), "Ingrese Localidad"},
        {a.locCod == 0, "Ingrese Localidad"},
        {Trim(a.maeTel).empty(), "Ingrese Nro Teléfono"},
        {adscripto && Trim(a.maeTNom).empty(), "Ingrese Nombre del Titular"},
        {adscripto && a.maeTCuit.isZero(), "Ingrese CUIT del Titular"},
        {adscripto && Trim(a.maeTAgente).empty(), "Ingrese Nro Agente del Titular"},
        {a.maeEscNro == 0 && a.maeEscAno < 2013, "Ingrese Nro Escritura A"},
        {a.maeEscAno <= 2012, "Ingrese Año Escritura A. Debe ser mayor o igual a 2013"},
        {a.maeEscBNro == 0 && a.maeEscBAno < 2013, "Ingrese Nro Escritura B"},
        {a.maeEscBAno <= 2012, "Ingrese Año Escritura B. Debe ser mayor o igual a 2013"},
    };
    std::vector<std::string> refusals;
    for (const auto& check : checks)
        if (check.refused)
            refusals.emplace_back(check.message);
    return refusals;
}

}  // namespace tarvi::registries
