// Rows and fixtures shared by the nomenclator tests.
#pragma once

#include "db/Recordset.h"
#include "nomenclator/NomenclatorRow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvi::test {

// Joins the TARVI_FIXTURES directory, "/nomenclator/" and name; it does not check that the file
// exists.
inline std::string NomenclatorFixture(const std::string& name) {
    return std::string(TARVI_FIXTURES) + "/nomenclator/" + name;
}

// Parses text into Money. A text that does not parse records a non-fatal failure naming the text,
// and m is returned as the failed parse left it.
inline Money M(const char* text) {
    Money m;
    EXPECT_TRUE(Money::parse(text, m)) << text;
    return m;
}

// A row whose every value tells where it belongs: year Y's triple is rate 0.0Y, minimum
// 100 * Y + code, fixed amount 10 * Y + 0.5 (Y counted from 2015 = 1).
inline nomenclator::NomenclatorRow SampleRow(int code, const std::string& conceptText) {
    nomenclator::NomenclatorRow r;
    r.nro = code;
    r.concepto = conceptText;
    r.descrip = "Descripcion " + std::to_string(code);
    r.norma1 = "Ley " + std::to_string(code);
    r.norma2 = "Art " + std::to_string(code);
    r.calculo = "Calculo " + std::to_string(code);
    r.baseImp = Money::fromUnits(100);
    r.tipo = 1;
    r.alic = M("0.0125");
    r.minimo = Money::fromUnits(50);
    r.impFijo = Money::fromUnits(7);
    for (int y = nomenclator::NomenclatorRow::kFirstYear; y <= nomenclator::NomenclatorRow::kLastYear; ++y) {
        // k is 1 for 2015. For code 12 in 2016, k = 2 gives rate raw 200 (0.02), minimum 212 and
        // fixed raw 205000 (20.5).
        const int k = y - 2014;
        r.year(y).alic = Money::fromRaw(k * 100);  // 0.0k
        r.year(y).minimo = Money::fromUnits(100 * k + code);
        r.year(y).fijo = Money::fromRaw(k * 100000 + 5000);
    }
    // Odd codes get inmue 1 and even codes get 0, so sample rows cover both kinds.
    r.inmue = code % 2;
    return r;
}

// Adds one row to OPERA through a read-write recordset on index IOPERA. Each ASSERT returns from
// this function at the first failure, and the row is then left unwritten.
inline void InsertNomenclatorRow(db::Database& database, const nomenclator::NomenclatorRow& row) {
    db::Recordset rs(database, "OPERA", "IOPERA", db::Recordset::Mode::ReadWrite);
    ASSERT_TRUE(rs.isOpen());
    ASSERT_EQ(rs.addNew(), db::WriteResult::Done);
    nomenclator::WriteNomenclatorRow(rs, row, true);
    ASSERT_EQ(rs.update(), db::WriteResult::Done);
}

// Collects OperaNro of every OPERA row in the order of index IOPERA; an empty table gives an empty
// vector.
inline std::vector<int> NomenclatorCodes(db::Database& database) {
    std::vector<int> codes;
    db::Recordset rs(database, "OPERA", "IOPERA");
    for (bool more = rs.moveFirst(); more; more = rs.moveNext())
        codes.push_back(static_cast<int>(rs.integer("OperaNro")));
    return codes;
}

// Seeks the row whose key equals code. A failed seek is only recorded, and a row is still read
// from wherever the recordset stands.
inline nomenclator::NomenclatorRow StoredNomenclatorRow(db::Database& database, int code) {
    db::Recordset rs(database, "OPERA", "IOPERA");
    EXPECT_TRUE(rs.seek("=", {db::Value{std::int64_t{code}}})) << code;
    return nomenclator::ReadNomenclatorRow(rs);
}

}  // namespace tarvi::test
