#include "deeds/DeedNumbering.h"

namespace tarvi::deeds {

DeedNumber PTRAEULTNROESCRITURA(Context&, const std::string&, int, const std::string&) { return {}; }
db::RecordOutcome PCHEQUEANROESCRITURA(Context&, const std::string&, const std::string&, int, long, int, int) {
    return db::RecordOutcome::Failed;
}

}  // namespace tarvi::deeds
