// One field value as the data file holds it.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tarvi::db {

// Null, a whole number (Integer, Long, Currency in ten-thousandths, Date as day number is NOT used:
// dates are stored as "YYYY-MM-DD" text), a floating number (Double columns) or a text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// The logical type of a column, from its declared type in the schema.
enum class FieldType { Text, Integer, Long, Currency, Double, Date };

}  // namespace tarvi::db
