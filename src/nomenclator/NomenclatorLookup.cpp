/*
 * Looks one code up in OPERA through the IOPERA index. It seeks the first row at or above the code
 * and accepts that row only when its OperaNro equals the code. A read failure is reported apart
 * from a missing code.
 */
#include "nomenclator/NomenclatorLookup.h"

#include "db/ReadFault.h"
#include "db/Recordset.h"

namespace tarvi::nomenclator {

db::RecordOutcome PTRAENOMENCLA(Context& ctx, int code, NomenclatorRow& values, int& found) {
    found = 0;
    db::Recordset opera(ctx.db, "OPERA", "IOPERA");
    auto unread = [&] {
        return db::ReadFailureOutcome(opera);
    };
    if (!opera.isOpen())
        return opera.readFailed() ? unread() : db::RecordOutcome::NotFound;
    // Seeking ">=" lands on the next code when the asked one is absent: with only 10 and 12
    // stored, asking 11 lands on 12 and ends NotFound.
    const bool positioned = opera.seek(">=", {db::Value{std::int64_t{code}}});
    if (opera.readFailed())
        return unread();
    if (!positioned || opera.integer("OperaNro") != code)
        return db::RecordOutcome::NotFound;
    if (code != kFreeOperationCode) {
        const int callersCode = values.nro;
        values = ReadNomenclatorRow(opera);
        values.nro = callersCode;
    }
    found = 1;
    return db::RecordOutcome::Done;
}

}  // namespace tarvi::nomenclator
