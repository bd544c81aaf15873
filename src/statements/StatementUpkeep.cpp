#include "statements/StatementUpkeep.h"

namespace tarvi::statements {

db::RecordOutcome PELIMINADDJJ(Context&, const StatementKey&) { return db::RecordOutcome::Failed; }
db::RecordOutcome PMARCAPRESEN(Context&, const StatementKey&) { return db::RecordOutcome::Failed; }
UnpaidSlipCheck PCHEQUEAPAGOS(Context&, const StatementKey&) { return {}; }

}  // namespace tarvi::statements
