/*
 * Gathers every check a parcel fails into the editor's list of messages, so all of its faults are
 * reported at once and not only the first one.
 */
#include "operations/ParcelChecks.h"

#include "operations/ParcelValuation.h"

namespace tarvi::operations {

std::vector<std::string> CheckParcelForSave(const ParcelValues& v) {
    // Each condition is worked out while the table is built. The table's order is the order of the
    // messages returned.
    const struct {
        bool refused;
        const char* message;
    } checks[] = {
        {v.padReg <= 0, "Debe Ingresar Nro. de Reg.!"},
        {v.padPad <= 0, "Debe Ingresar Nro. de Padrón!"},
        {v.cert <= 0, "Debe Ingresar Nro. de Certificado. Si no tiene Nro.Certificado ingrese 1!"},
        {v.fecReg.isEmpty(), "Debe Ingresar Fecha de Certificado!"},
        {v.valFis <= Money{}, "Debe Ingresar Valuación Fiscal!"},
        {v.importe <= Money{}, "Impuesto Calculado no debe ser cero!"},
        {!IsPropertyType(v.tInmue), "Debe ingresar Tipo Inmueble R ó U"},
        {v.parteInd <= Money{}, "No tiene Parte Indivisa"},
    };
    // For example, a parcel with no certificate number and no fiscal valuation gives two messages:
    // the certificate one first, then the valuation one.
    std::vector<std::string> refusals;
    for (const auto& check : checks)
        if (check.refused)
            refusals.emplace_back(check.message);
    return refusals;
}

}  // namespace tarvi::operations
