/*
 * Builds the yearly column names by joining a prefix and the year; AlicColumn(2019) gives
 * "OperaAlic2019". Whole OPERA rows are read and written through the data layer's OperaMap, and
 * withCode picks write or writeNonKey.
 */
#include "nomenclator/NomenclatorRow.h"

#include "db/Recordset.h"

namespace tarvi::nomenclator {

std::string AlicColumn(int year) {
    return "OperaAlic" + std::to_string(year);
}
std::string MinColumn(int year) {
    return "OperaMin" + std::to_string(year);
}
std::string FijoColumn(int year) {
    return "OperaFijo" + std::to_string(year);
}

NomenclatorRow ReadNomenclatorRow(const db::Recordset& rs) { return db::OperaMap().read(rs); }

void WriteNomenclatorRow(db::Recordset& rs, const NomenclatorRow& r, bool withCode) {
    if (withCode)
        db::OperaMap().write(r, rs);
    else
        db::OperaMap().writeNonKey(r, rs);
}

}  // namespace tarvi::nomenclator
