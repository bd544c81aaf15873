#include "statements/Rectification.h"

namespace tarvi::statements {

Rectification PGENERARECTIF(Context&, const StatementKey&, Date) { return {}; }

}  // namespace tarvi::statements
