#include "statements/StatementTotals.h"

namespace tarvi::statements {

db::RecordOutcome PACTUALDECLARA(Context&, const StatementKey&) { return db::RecordOutcome::Failed; }

}  // namespace tarvi::statements
