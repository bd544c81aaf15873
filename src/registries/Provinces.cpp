/*
 * Holds the province table in one function-local static, built on first use, and maps a code to
 * its name by position.
 */
#include "registries/Provinces.h"

namespace tarvi::registries {

const std::array<Province, kProvinceCount>& Provinces() {
    static const std::array<Province, kProvinceCount> list{{
        {1, "Quenlar"},   {2, "Valdoria"},  {3, "Corvena"},   {4, "Miraltes"},
        {5, "Sarvedo"},   {6, "Tolmira"},   {7, "Brencal"},   {8, "Orlaza"},
        {9, "Pendral"},   {10, "Velarmo"},  {11, "Ansuela"},  {12, "Rocadén"},
        {13, "Ulmera"},   {14, "Garvesa"},  {15, "Lontares"}, {16, "Fenquil"},
        {17, "Dorzana"},  {18, "Ibarlón"},  {19, "Sentavia"}, {20, "Caldrena"},
        {21, "Morvella"}, {22, "Teruzal"},  {23, "Nalquén"},
    }};
    return list;
}

std::string ProvinceName(int code) {
    if (code < 1 || code > kProvinceCount)
        return {};
    // Codes run 1 to 23 in list order, so code 3 reads element 2.
    return Provinces()[static_cast<std::size_t>(code - 1)].name;
}

}  // namespace tarvi::registries
