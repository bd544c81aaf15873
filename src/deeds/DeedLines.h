// Reads of a deed's operation lines through IPERDETA1, which begins with the deed.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "db/Database.h"

namespace tarvi::deeds {

// The deed's lines with PDetNro above 0 (annulled ones included); -1 when they could not be read.
int CountDeedLines(db::Database& db, const DeedKey& deed);

// The deed's header fields PCabMes and PCabAno for a deed date: 0 and 100 for EmptyDate.
inline int MonthOfDeedDate(Date d) { return d.isEmpty() ? 0 : d.month(); }
inline int YearOfDeedDate(Date d) { return d.year(); }

}  // namespace tarvi::deeds
