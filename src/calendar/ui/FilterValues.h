// Reading the text held for a numeric filter box of the calendar panels.
#pragma once

#include "common/Format.h"

#include <string>

namespace tarvi::calendar {

// The whole number a filter box of `digits` digits holds; 0 for an empty or unreadable box.
inline int FilterNumber(const std::string& text, int digits) {
    return static_cast<int>(ParseNumberText(text, digits, 0).value.units());
}

}  // namespace tarvi::calendar
