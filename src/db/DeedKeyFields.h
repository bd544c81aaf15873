// The deed-key columns every deed row carries (PERCABE, PERDETA, PERPADRON, PERPADRON1,
// CONSTANCIA), set from the deed's key in one place.
#pragma once

#include "common/Format.h"
#include "common/Keys.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

namespace tarvi::db {

template <class Row>
void SetDeedKey(Row& r, const DeedKey& deed) {
    r.maeAgente = deed.agent;
    r.pCabEsPro = deed.protocol;
    r.pCabEsNro = static_cast<int>(deed.number);
    r.pCabEsAno = deed.year;
    r.pCabEsBis = deed.bis;
    r.pCabEsSec = deed.sequence;
}

// Deed rows in deed-key order (protocol without trailing blanks, number, year, bis, sequence),
// rows of equal keys in the order they came. Each row's key is taken once and the rows are
// ordered by their places, then moved once: a deed header is large, and moving it (or trimming
// its protocol) at every step of the sort was most of a sort.
template <class Rows>
std::vector<typename Rows::value_type> SortedByDeedKey(Rows& rows) {
    struct Key {
        std::string_view protocol;
        int number, year, bis, sequence;
        std::uint32_t place;
        auto tied() const { return std::tie(protocol, number, year, bis, sequence, place); }
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    std::uint32_t place = 0;
    for (const auto& r : rows) {
        keys.push_back({TrimRightView(r.pCabEsPro), r.pCabEsNro, r.pCabEsAno, r.pCabEsBis, r.pCabEsSec, place++});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.tied() < b.tied(); });
    std::vector<typename Rows::value_type> sorted;
    sorted.reserve(rows.size());
    for (const Key& k : keys)
        sorted.push_back(std::move(rows[k.place]));
    return sorted;
}

}  // namespace tarvi::db
