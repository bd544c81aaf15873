/*
 * Collects a deed's detail lines in index order, one record per row holding only the requested
 * fields.
 */
#include "payments/PrintableDeed.h"

#include "payments/DeedRows.h"

namespace tarvi::payments {

std::vector<db::PerdetaRecord> ReadLinesOfDeed(db::Recordset& lines, const DeedKey& deed,
                                               const db::FieldSubset& fields) {
    std::vector<db::PerdetaRecord> out;
    const std::vector<db::Value> key = DeedKeyValues(deed);
    // Stops at the first row past the deed's key or when moveNext fails, so a read error leaves
    // the lines read so far.
    for (bool more = lines.seek("=", key); more && lines.keyMatches(key); more = lines.moveNext()) {
        db::PerdetaRecord line;
        db::PerdetaMap().readInto(lines, line, fields);
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace tarvi::payments
