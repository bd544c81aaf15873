// One code of the nomenclator (a row of OPERA) with every column named.
#pragma once

#include "db/NomenclatorRecords.h"

#include <string>

namespace tarvi::nomenclator {

// The OPERA record and its map live in the data layer (db/NomenclatorRecords.h).
using NomenclatorYear = db::OperaYear;
using NomenclatorRow = db::OperaRecord;

// The column names of a year's triple ("OperaAlic2019", "OperaMin2019", "OperaFijo2019").
std::string AlicColumn(int year);
std::string MinColumn(int year);
std::string FijoColumn(int year);

// Widths of the text columns.
inline constexpr std::size_t kConceptoWidth = 40;
inline constexpr std::size_t kDescripWidth = 100;
inline constexpr std::size_t kNorma1Width = 50;
inline constexpr std::size_t kNorma2Width = 65;
inline constexpr std::size_t kCalculoWidth = 200;

// Reads the current row of an OPERA recordset (empty columns read as 0 or empty text).
NomenclatorRow ReadNomenclatorRow(const db::Recordset& rs);
// Writes every column but OperaNro into the row being added or edited; `withCode` adds OperaNro.
void WriteNomenclatorRow(db::Recordset& rs, const NomenclatorRow& row, bool withCode);

}  // namespace tarvi::nomenclator
