#include "deeds/DeedAnnulment.h"

namespace tarvi::deeds {

DeedRows PANULAESCRITURA(Context&, const DeedKey&) { return {}; }
DeedRows PACTIVAESCRITURA(Context&, const DeedKey&) { return {}; }
db::RecordOutcome PGRABAESCANULADA(Context&, const DeedKey&, Date, int, int, int, bool) {
    return db::RecordOutcome::Failed;
}

}  // namespace tarvi::deeds
