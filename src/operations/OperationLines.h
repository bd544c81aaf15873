// The operation lines of a deed (PERDETA): the writer that appends a new line numbered after
// the deed's last one, and the reader of one stored line.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"
#include "db/Outcome.h"
#include "statements/Footing.h"

#include <cstdint>
#include <string>

namespace tarvi::operations {

inline constexpr int kFreeOperation = 9999;
inline constexpr int kPlanReason = 2;  // PDetNoPerc "Fac. de Pago": the number is a payment plan's

// The values of a new line, as the entry panels hand them over.
struct NewOperationLine {
    DeedKey deed;
    int operaNro = 0;
    std::string operaDesc;
    Money alic;
    Money bImp;
    int cantAno = 0;
    Date fecInst;
    Date fecVen;
    Money impCalc;
    Money impDeu;
    Money impSel;
    int settlementYear = 0;     // liquidation or plan year (by noPerc)
    long settlementNumber = 0;  // liquidation or plan number
    int masDe = 0;
    int noPerc = 0;
    std::string percibe;
    Money porExe;
    int sujeto = 0;
    int tipExe = 0;
    int tipo = 0;
    Money valFis;
    std::string provin;
    std::string operaCalc;      // stored for the free operation only
    std::string obs;            // notary of another jurisdiction
    std::int64_t exCuil = 0;
    long resNro = 0;
    int resAno = 0;
};

struct LineWritten {
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    int number = 0;  // PDetNro drawn; 0 unless outcome is Done
    // What the line stands on and was found missing (None otherwise).
    statements::Lack lack = statements::Lack::None;
};

// Appends the line: its number is the deed's highest PDetNro + 1 (1 for the first), read and
// inserted under one immediate transaction, so two workstations never draw the same number.
// PDetOperaCalc is one blank but for code 9999; with PDetNoPerc 2 the year and number go to the
// plan fields, else to the liquidation fields. Only into a deed whose header is stored (never
// one deleted meanwhile, which a later deed of that number would take in) and not annulled, of
// a stored agent and a statement stored and not presented: else nothing is written, `lack` says
// what was missing and the outcome is NotFound (deed gone), Presented, or Changed. Shows no
// message.
LineWritten PGRABADETALLE(Context& ctx, const NewOperationLine& line);

// The values of a stored line the operation view shows.
struct StoredOperationLine {
    int operaNro = 0;
    Money alic;
    Money bImp;
    int cantAno = 0;
    Date fecInst;
    Money impCalc;
    Money impSel;
    int masDe = 0;
    Money porExe;
    int resAno = 0;
    long resNro = 0;
    int sujeto = 0;
    int tipExe = 0;
    Money valFis;
    std::string provin;
    std::string operaDesc;
    std::string operaCalc;
};

// One seek for the line. Done with `out` filled; NotFound, or Locked / Failed when PERDETA could
// not be read, leaves `out` untouched.
db::RecordOutcome PTRAEPERCEDETA(Context& ctx, const OperationLineKey& key, StoredOperationLine& out);

}  // namespace tarvi::operations
