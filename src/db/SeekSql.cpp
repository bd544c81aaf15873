#include "db/SeekSql.h"

#include "db/Names.h"

namespace tarvi::db {

namespace {

struct Term {
    std::string column;  // quoted name or rowid
    std::string param;   // ?n
    bool descending;     // in the direction of the walk
    bool null;
    bool nullable;       // a field (the row id never holds Null)
    bool text;           // compares as text (else as a number)
    bool bytewise;       // compared without a collation
};

// Where the terms can end in one row-value comparison: from the first of the last terms that
// all rise in the walk's direction and have a value, starting at a field compared byte by byte
// (the engine seeks an index by a row value only then). terms.size() when there is none of two
// or more terms. A row value orders like the index, Nulls included, when the walk goes forward:
// a row whose field is Null sorts before the value and the comparison leaves it out, as the
// ranges would.
std::size_t RowValueStart(const std::vector<Term>& terms, bool backward) {
    if (backward)
        return terms.size();
    std::size_t start = terms.size();
    for (std::size_t i = terms.size(); i-- > 0;) {
        if (terms[i].descending || terms[i].null)
            break;
        if (terms[i].bytewise)
            start = i;
    }
    return terms.size() - start >= 2 ? start : terms.size();
}

constexpr const char* kNever = "0";
constexpr const char* kAlways = "1";

// The comparisons of one term in the walk's direction; Null sorts before every value.
std::string after(const Term& t) {
    if (t.null) {
        if (t.descending)
            return kNever;
        // Every value: written as a range from the smallest one, so the engine seeks instead
        // of scanning past the Nulls (numbers sort before texts).
        return t.column + (t.text ? " >= ''" : " >= -1.7976931348623157e308");
    }
    return t.column + (t.descending ? " < " : " > ") + t.param;
}
std::string atOrAfter(const Term& t) {
    if (t.null)
        return t.descending ? t.column + " IS NULL" : kAlways;
    return t.column + (t.descending ? " <= " : " >= ") + t.param;
}
std::string equal(const Term& t) { return t.null ? t.column + " IS NULL" : t.column + " = " + t.param; }

}  // namespace

std::vector<SeekRange> SeekRanges(const TableInfo& table, const IndexInfo& index, const SeekSpec& spec,
                                    const std::vector<Value>& values) {
    std::vector<Term> terms;
    for (int i = 0; i < spec.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const ColumnInfo& column = table.columns[static_cast<std::size_t>(index.columns[k])];
        terms.push_back({Quoted(column.name), "?" + std::to_string(i + 1), index.descending[k] != spec.backward,
                         k < values.size() && values[k].index() == 0, true, column.type == FieldType::Text,
                         k < index.bytewise.size() && index.bytewise[k]});
    }
    if (spec.withRowid)
        terms.push_back({"rowid", "?" + std::to_string(spec.count + 1), spec.backward, false, false, false, true});
    if (terms.empty())
        return {SeekRange{}};
    std::vector<SeekRange> ranges;
    // The terms from `start` on in one comparison: one range walks from the key across the
    // rows of every later value of those fields, without a range of its own for each.
    const std::size_t start = RowValueStart(terms, spec.backward);
    std::size_t lastSingle = terms.size();
    if (start < terms.size()) {
        std::string prefix, fields, params;
        for (std::size_t i = 0; i < start; ++i)
            prefix += equal(terms[i]) + " AND ";
        for (std::size_t i = start; i < terms.size(); ++i) {
            fields += (i > start ? ", " : "") + terms[i].column;
            params += (i > start ? ", " : "") + terms[i].param;
        }
        ranges.push_back({prefix + "(" + fields + ")" + (spec.strict ? " > (" : " >= (") + params + ")",
                          static_cast<int>(start)});
        lastSingle = start;
    }
    for (std::size_t last = lastSingle; last-- > 0;) {
        std::string prefix;
        for (std::size_t i = 0; i < last; ++i)
            prefix += equal(terms[i]) + " AND ";
        const Term& t = terms[last];
        const bool first = last + 1 == terms.size();  // never after a row-value range
        const std::string cond = first && !spec.strict ? atOrAfter(t) : after(t);
        if (cond == kAlways)
            ranges.push_back({prefix.substr(0, prefix.size() >= 5 ? prefix.size() - 5 : 0), static_cast<int>(last)});
        else if (cond != kNever)
            ranges.push_back({prefix + cond, static_cast<int>(last)});
        // Going down a field, the rows holding Null in it come last.
        if (t.descending && t.nullable && !t.null)
            ranges.push_back({prefix + t.column + " IS NULL", static_cast<int>(last) + 1});
    }
    return ranges;
}

std::string OrderBy(const TableInfo& table, const IndexInfo& index, bool backward, int skip) {
    std::string out = " ORDER BY ";
    for (auto i = static_cast<std::size_t>(skip); i < index.columns.size(); ++i) {
        out += Quoted(table.columns[static_cast<std::size_t>(index.columns[i])].name);
        if (index.descending[i] != backward)
            out += " DESC";
        out += ", ";
    }
    out += backward ? "rowid DESC" : "rowid";
    return out;
}

std::vector<std::string> RangeQueries(const std::string& select, const TableInfo& table, const IndexInfo& index,
                                      const SeekSpec& spec, const std::vector<Value>& values) {
    std::vector<std::string> out;
    for (const SeekRange& range : SeekRanges(table, index, spec, values))
        out.push_back(select + (range.where.empty() ? "" : " WHERE " + range.where) +
                      OrderBy(table, index, spec.backward, range.equalFields));
    return out;
}

PositioningQueries Positioning(const std::string& select, const TableInfo& table, const IndexInfo& index,
                               const SeekSpec& spec, const std::vector<Value>& values) {
    const std::vector<std::string> ranges = RangeQueries(select, table, index, spec, values);
    PositioningQueries out{ranges.front(), {}};
    if (ranges.size() == 2)
        out.rest = ranges[1];
    else
        for (std::size_t i = 1; i < ranges.size(); ++i)
            out.rest += (i == 1 ? "SELECT * FROM (" : " UNION ALL SELECT * FROM (") + ranges[i] + ")";
    return out;
}

}  // namespace tarvi::db
