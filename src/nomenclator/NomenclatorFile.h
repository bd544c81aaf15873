// The nomenclator import file: one code a line, 42 fields separated by "|", in the order
// code, concept, description, two legal references, calculation text, base per cent, type,
// the base triple and the triples of 2015 to 2024 (each rate, minimum, fixed amount), and the
// real-estate flag. The whole file is read and checked before anything is written.
#pragma once

#include "common/DelimitedReader.h"
#include "nomenclator/NomenclatorRow.h"

#include <string>
#include <vector>

namespace tarvi::nomenclator {

inline constexpr int kNomenclatorFields = 42;
inline constexpr char kNomenclatorSeparator = '|';

struct NomenclatorFile {
    enum class Status { Ok, CannotOpen, ReadFailed, BadLine, NoLines };
    Status status = Status::Ok;
    std::vector<NomenclatorRow> rows;  // in file order (Ok only)
    int badLine = 0;                   // line number in the file (BadLine)
    std::string reason;                // what is wrong with it, in Spanish (BadLine)
};

// Reads and checks the file. Blank lines are skipped; a line ending in one extra "|" is
// accepted. Every other line must have 42 fields, a code from 1 to 9999, a type from 1 to 3,
// a real-estate flag 0 or 1 and numbers in the numeric fields (an empty one is 0); numbers
// take the nearest value of their column (whole numbers, or four decimals for money).
// Texts are cut to their column's width. The first wrong line is the one reported.
NomenclatorFile ReadNomenclatorFile(const std::string& path);
// The same checks on a file already read whole (status Ok, BadLine or NoLines).
NomenclatorFile CheckNomenclatorLines(const DelimitedFile& file);

// One line's fields; checks as above. False with `reason` set.
bool ParseNomenclatorLine(const DelimitedRecord& record, NomenclatorRow& row, std::string& reason);

}  // namespace tarvi::nomenclator
