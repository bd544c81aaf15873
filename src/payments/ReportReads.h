// What the two printed forms read besides the deed: the agent and the taxpayer with the
// locality, each found by its key (empty values when not stored).
#pragma once

#include "db/Recordset.h"

#include <cstdint>
#include <string>

namespace tarvi::payments {

struct AgentLines {
    std::int64_t cuit = 0;  // MaeCuit digits
    std::string name;       // MaeNombre
};
AgentLines ReadAgent(db::Recordset& maestro, const std::string& agent);

struct TaxpayerLines {
    std::int64_t cuit = 0;    // PadronCuitCont digits
    std::string name;         // the first 38 characters of PadronNomCont
    std::string address;      // street, door, floor, flat and office trimmed, joined by one blank
    std::string locality;     // LocDes
};
// Empty when the taxpayer is not stored; the locality empty when it is not.
TaxpayerLines ReadTaxpayer(db::Recordset& padron, db::Recordset& localidad, int padronNro);

}  // namespace tarvi::payments
