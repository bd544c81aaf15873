// The deed-key columns every deed row carries (PERCABE, PERDETA, PERPADRON, PERPADRON1,
// CONSTANCIA), set from the deed's key in one place.
#pragma once

#include "common/Keys.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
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
// rows of equal keys in the order they came. The rows are ordered by their places and moved
// once: a deed header is large, and moving it at every step of the sort was most of a sort.
template <class Row>
void SortByDeedKey(std::vector<Row>& rows) {
    auto key = [](const Row& r) {
        std::string_view protocol = r.pCabEsPro;
        while (!protocol.empty() && protocol.back() == ' ')
            protocol.remove_suffix(1);
        return std::make_tuple(protocol, r.pCabEsNro, r.pCabEsAno, r.pCabEsBis, r.pCabEsSec);
    };
    std::vector<std::uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key(rows[a]) < key(rows[b]); });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (std::uint32_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

}  // namespace tarvi::db
