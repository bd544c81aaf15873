// What a deed procedure that changes rows of several tables did, table by table.
#pragma once

#include "db/Outcome.h"
#include "statements/Footing.h"

#include <string>

namespace tarvi::deeds {

struct DeedRows {
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    int lines = 0;         // PERDETA
    int headers = 0;       // PERCABE
    int certificates = 0;  // CONSTANCIA
    int groups = 0;        // PERPADRON
    int parcels = 0;       // PERPADRON1
    // The deed was not deleted because its slip (this number) is paid (NoAction).
    long keptPaidSlip = 0;
    // What the act found missing when it read again what it stands on (None otherwise).
    statements::Lack lack = statements::Lack::None;
};

// Why a deed whose slip is paid is not deleted, and what the person can do instead.
inline std::string KeptPaidText(long slip) {
    return "La Escritura tiene pagada la Boleta de Pago Anticipado Nro " + std::to_string(slip) +
           ": no se borra. Puede dejarla Sin Efecto.";
}

// A procedure that found something it stands on missing: nothing was written.
inline DeedRows LackingRows(statements::Lack lack) {
    DeedRows r;
    r.outcome = statements::OutcomeOfLack(lack);
    r.lack = lack;
    return r;
}

// A procedure that stopped on a failed write: nothing was kept, so no rows are counted.
inline DeedRows FailedRows(db::WriteResult w) {
    DeedRows f;
    f.outcome = db::OutcomeOf(w);
    return f;
}

}  // namespace tarvi::deeds
