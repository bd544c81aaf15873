#include "nomenclator/NomenclatorLookup.h"

#include "db/Recordset.h"

namespace tarvi::nomenclator {

void PTRAENOMENCLA(Context& ctx, int code, NomenclatorRow& values, int& found) {
    found = 0;
    db::Recordset opera(ctx.db, "OPERA", "IOPERA");
    if (!opera.isOpen())
        return;
    if (!opera.seek(">=", {db::Value{std::int64_t{code}}}) || opera.integer("OperaNro") != code)
        return;
    if (code != kFreeOperationCode) {
        const int callersCode = values.nro;
        values = ReadNomenclatorRow(opera);
        values.nro = callersCode;
    }
    found = 1;
}

}  // namespace tarvi::nomenclator
