// One code of the nomenclator (a row of OPERA) with every column named. The yearly values
// come as a triple of rate, minimum and fixed amount; files, grids and forms list the triple
// in different orders, so code reaches them by name only.
#pragma once

#include "common/Money.h"

#include <array>
#include <string>

namespace tarvi::db {
class Recordset;
}

namespace tarvi {

struct NomenclatorYear {
    Money alic;     // OperaAlicY: rate, a fraction (0.01 is one per cent)
    Money minimo;   // OperaMinY: minimum amount
    Money fijo;     // OperaFijoY: fixed amount
    bool operator==(const NomenclatorYear&) const = default;
};

struct NomenclatorRow {
    static constexpr int kFirstYear = 2015;
    static constexpr int kLastYear = 2024;

    int nro = 0;               // OperaNro
    std::string concepto;      // OperaConcepto (40)
    std::string descrip;       // OperaDescrip (100)
    std::string norma1;        // OperaNorma1 (50)
    std::string norma2;        // OperaNorma2 (65)
    std::string calculo;       // OperaCalculo (200)
    Money baseImp;             // OperaBaseImp: per cent of the valuation taken as base
    int tipo = 0;              // OperaTipo: an OperationType
    Money alic;                // OperaAlic: rate before 2015
    Money minimo;              // OperaMinimo: minimum before 2015
    Money impFijo;             // OperaImpFijo: fixed amount before 2015
    std::array<NomenclatorYear, kLastYear - kFirstYear + 1> years{};
    int inmue = 0;             // OperaInmue: 1 real estate, 0 not

    NomenclatorYear& year(int y) { return years.at(static_cast<std::size_t>(y - kFirstYear)); }
    const NomenclatorYear& year(int y) const { return years.at(static_cast<std::size_t>(y - kFirstYear)); }

    bool operator==(const NomenclatorRow&) const = default;
};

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

}  // namespace tarvi
