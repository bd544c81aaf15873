// A deed's parcel groups (PERPADRON) with their parcels (PERPADRON1), deleted inside the
// caller's transaction.
#pragma once

#include "common/Keys.h"
#include "db/Database.h"
#include "deeds/DeedRows.h"

#include <optional>

namespace tarvi::deeds {

// Deletes the deed's groups (of operation code `code` only, when given; of the operation line
// `owner` only, when given), whatever their PPadNro, each with its parcels of PPadLin above 0;
// counts into `rows`. Done or the failed write.
db::WriteResult DeleteParcelGroups(db::Database& db, const DeedKey& deed, std::optional<int> code, DeedRows& rows,
                                   std::optional<int> owner = std::nullopt);

}  // namespace tarvi::deeds
