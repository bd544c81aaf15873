// OPERA: one code of the nomenclator. The yearly values come as a triple of rate, minimum and
// fixed amount per year; files, grids and forms list the triple in different orders, so code
// reaches them by year and name only.
#pragma once

#include "db/RecordMap.h"

#include <array>

namespace tarvi::db {

struct OperaYear {
    Money alic;     // OperaAlicY: rate, a fraction (0.01 is one per cent)
    Money minimo;   // OperaMinY: minimum amount
    Money fijo;     // OperaFijoY: fixed amount
    bool operator==(const OperaYear&) const = default;
};

struct OperaRecord {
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
    std::array<OperaYear, kLastYear - kFirstYear + 1> years{};
    int inmue = 0;             // OperaInmue: 1 real estate, 0 not

    OperaYear& year(int y) { return years.at(static_cast<std::size_t>(y - kFirstYear)); }
    const OperaYear& year(int y) const { return years.at(static_cast<std::size_t>(y - kFirstYear)); }

    bool operator==(const OperaRecord&) const = default;
};

const RecordMap<OperaRecord>& OperaMap();

}  // namespace tarvi::db
