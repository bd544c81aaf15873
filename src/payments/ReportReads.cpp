/*
 * Reads the agent and the taxpayer a printed form shows, each with one seek; a row that is not
 * found leaves the zero and empty defaults.
 */
#include "payments/ReportReads.h"

#include "common/Format.h"
#include "common/Utf8.h"

namespace tarvi::payments {

AgentLines ReadAgent(db::Recordset& maestro, const std::string& agent) {
    if (!maestro.seek("=", {db::Value{agent}}))
        return {};
    return {maestro.integer("MaeCuit"), maestro.text("MaeNombre")};
}

TaxpayerLines ReadTaxpayer(db::Recordset& padron, db::Recordset& localidad, int padronNro) {
    TaxpayerLines out;
    if (!padron.seek("=", {db::Value{std::int64_t{padronNro}}}))
        return out;
    out.cuit = padron.integer("PadronCuitCont");
    out.name = LeftChars(padron.text("PadronNomCont"), 38);
    out.address = Trim(padron.text("PadronCalleCont"));
    // The door number is formatted first and then trimmed like the rest. Each piece gets one blank
    // before it even when empty, so a missing floor still adds a blank.
    for (const std::string& piece : {FormatFixed(padron.integer("PadronPuertaCont"), 5, 0), padron.text("PadronPisoCont"),
                                     padron.text("PadronDptoCont"), padron.text("PadronOficCont")})
        out.address += " " + Trim(piece);
    // The locality is sought only once the taxpayer is found; an unknown code leaves it empty.
    if (localidad.seek("=", {db::Value{padron.integer("PadronLocCod")}}))
        out.locality = localidad.text("LocDes");
    return out;
}

}  // namespace tarvi::payments
