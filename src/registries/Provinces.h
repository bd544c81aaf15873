// The fixed province list of the localities (ProvinceCode 1 to 23, 1 the home province).
// The localities list and the locality transaction both show names from here.
#pragma once

#include <array>
#include <string>

namespace tarvi::registries {

struct Province {
    int code;
    const char* name;
};

inline constexpr int kProvinceCount = 23;

// In code order.
const std::array<Province, kProvinceCount>& Provinces();
// The name of a code; empty for 0 and for codes outside the list.
std::string ProvinceName(int code);

}  // namespace tarvi::registries
