#include "deeds/DeedHeader.h"

namespace tarvi::deeds {

HeaderInsert PGRABACABECERA(Context&, const DeedKey&, int, int, int) { return {}; }
HeaderUpdate PACTUALCABECERA(Context&, const DeedKey&, Date, std::int64_t, const std::string&, int, Money, int) {
    return {};
}
db::RecordOutcome PTRAEPERCE(Context&, const DeedKey&, DeedHeaderValues&) { return db::RecordOutcome::Failed; }
db::RecordOutcome RefreshDeedTotals(Context&, const DeedKey&) { return db::RecordOutcome::Failed; }

}  // namespace tarvi::deeds
