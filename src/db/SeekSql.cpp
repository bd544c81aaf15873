#include "db/SeekSql.h"

#include "db/Names.h"

namespace tarvi::db {

namespace {

struct Term {
    std::string column;  // quoted name or rowid
    std::string param;   // ?n
    bool descending;     // in the direction of the walk
    bool null;
};

// The comparisons of one term in the walk's direction; Null sorts before every value.
std::string after(const Term& t) {
    if (t.null)
        return t.descending ? "0" : t.column + " IS NOT NULL";
    return t.column + (t.descending ? " < " : " > ") + t.param;
}
std::string atOrAfter(const Term& t) {
    if (t.null)
        return t.descending ? t.column + " IS NULL" : "1";
    return t.column + (t.descending ? " <= " : " >= ") + t.param;
}
std::string equal(const Term& t) { return t.null ? t.column + " IS NULL" : t.column + " = " + t.param; }

}  // namespace

std::vector<SeekRange> SeekRanges(const TableInfo& table, const IndexInfo& index, const SeekSpec& spec,
                                    const std::vector<Value>& values) {
    std::vector<Term> terms;
    for (int i = 0; i < spec.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        terms.push_back({Quoted(table.columns[static_cast<std::size_t>(index.columns[k])].name),
                         "?" + std::to_string(i + 1), index.descending[k] != spec.backward,
                         k < values.size() && values[k].index() == 0});
    }
    if (spec.withRowid)
        terms.push_back({"rowid", "?" + std::to_string(spec.count + 1), spec.backward, false});
    if (terms.empty())
        return {SeekRange{}};
    std::vector<SeekRange> ranges;
    for (std::size_t last = terms.size(); last-- > 0;) {
        std::string cond;
        for (std::size_t i = 0; i < last; ++i)
            cond += equal(terms[i]) + " AND ";
        const bool first = last + 1 == terms.size();
        cond += first && !spec.strict ? atOrAfter(terms[last]) : after(terms[last]);
        ranges.push_back({std::move(cond), static_cast<int>(last)});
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

}  // namespace tarvi::db
