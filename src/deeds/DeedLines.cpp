/*
 * Counts a deed's numbered operation lines through ReadStoredLines; a failed read gives -1.
 */
#include "deeds/DeedLines.h"

#include "deeds/OperationTotals.h"

namespace tarvi::deeds {

int CountDeedLines(db::Database& db, const DeedKey& deed) {
    const StoredLines lines = ReadStoredLines(db, deed);
    return lines.ok ? lines.numbered : -1;
}

}  // namespace tarvi::deeds
