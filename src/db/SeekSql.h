// The WHERE and ORDER BY texts of a recordset's positioning queries over one index.
#pragma once

#include "db/Database.h"

#include <string>
#include <vector>

namespace tarvi::db {

// Rows at or after (strict: after) the given values in the index's order, comparing the
// first `count` index fields and, with `withRowid`, the row id as the last field (the order
// of rows with equal keys). `backward` turns the order around: at or before.
struct SeekSpec {
    int count = 0;
    bool strict = false;
    bool withRowid = false;
    bool backward = false;
};

// The conditions of the index ranges that, run one after the other, give those rows in
// order: equal on the leading fields and beyond the next one, from the longest prefix to the
// first field alone, so the engine seeks each range in the index instead of scanning it.
// Parameters ?1..?count are the values (in stored form), ?count+1 the row id. A Null value
// (older rows can hold Null in fields added later) is written into the text instead of bound,
// sorting first as the engine sorts it. One empty condition when nothing is compared.
struct SeekRange {
    std::string where;    // empty: every row
    int equalFields = 0;  // leading index fields held equal (left out of the ORDER BY)
};
std::vector<SeekRange> SeekRanges(const TableInfo& table, const IndexInfo& index, const SeekSpec& spec,
                                    const std::vector<Value>& values);

// " ORDER BY" the index fields after the first `skip` with their directions, then the row id;
// all reversed when backward. Fields held equal are left out: the engine then reads the
// range in index order instead of sorting it (it does not see that an equal field compared
// with a collation keeps the order).
std::string OrderBy(const TableInfo& table, const IndexInfo& index, bool backward, int skip = 0);

// The complete queries of a positioning, one per range: `select` (the field list and the
// table with its index), each range's condition and its order.
std::vector<std::string> RangeQueries(const std::string& select, const TableInfo& table, const IndexInfo& index,
                                      const SeekSpec& spec, const std::vector<Value>& values);

// A positioning as two statements: the first range's query, which a walk bounded by its key
// never leaves (with the fields after the index's leading texts in one row value it runs on
// to the rows of later values of them), and the rest, for a walk that goes on past it: the
// other ranges' queries, each a subquery, joined by UNION ALL, which the engine runs one after
// the other, each in its own index order. `rest` is empty when there is one range.
struct PositioningQueries {
    std::string first;
    std::string rest;
};
PositioningQueries Positioning(const std::string& select, const TableInfo& table, const IndexInfo& index,
                               const SeekSpec& spec, const std::vector<Value>& values);

}  // namespace tarvi::db
