#include "statements/Periods.h"

namespace tarvi::statements {

db::RecordOutcome PVALIDAPERIODO(Context&, const StatementKey&) { return db::RecordOutcome::Failed; }
NextSequence PBUSCAPERIODO(Context&, const std::string&, int, int, int) { return {}; }
db::RecordOutcome PGRABANUEVADDJJ(Context&, const StatementKey&, Date) { return db::RecordOutcome::Failed; }

}  // namespace tarvi::statements
