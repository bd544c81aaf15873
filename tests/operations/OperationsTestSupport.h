// A small nomenclator and a calculator over it, shared by the operation tests.
#pragma once

#include "common/Format.h"
#include "db/Recordset.h"
#include "nomenclator/NomenclatorRow.h"
#include "operations/PerceptionCalculator.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace tarvi {
// Amounts in failure messages as text.
inline void PrintTo(const Money& m, std::ostream* os) { *os << Trim(FormatFixed(m, 24, 4)); }
}  // namespace tarvi

namespace tarvi::test {

inline Money M(const char* text) {
    Money m;
    EXPECT_TRUE(Money::parse(text, m)) << text;
    return m;
}

struct CodeSpec {
    int code = 0;
    int tipo = 1;
    const char* rate = "0";     // a fraction, every year and the base columns
    const char* minimum = "0";
    const char* fixed = "0";
    int inmue = 0;
    const char* baseImp = "0";
};

inline void InsertCode(db::Database& database, const CodeSpec& s) {
    nomenclator::NomenclatorRow r;
    r.nro = s.code;
    r.descrip = "OPERACION " + std::to_string(s.code);
    r.calculo = "CALCULO " + std::to_string(s.code);
    r.tipo = s.tipo;
    r.alic = M(s.rate);
    r.minimo = M(s.minimum);
    r.impFijo = M(s.fixed);
    for (int y = nomenclator::NomenclatorRow::kFirstYear; y <= nomenclator::NomenclatorRow::kLastYear; ++y)
        r.year(y) = {M(s.rate), M(s.minimum), M(s.fixed)};
    r.inmue = s.inmue;
    r.baseImp = M(s.baseImp);
    db::Recordset rs(database, "OPERA", "IOPERA", db::Recordset::Mode::ReadWrite);
    ASSERT_EQ(rs.addNew(), db::WriteResult::Done);
    nomenclator::WriteNomenclatorRow(rs, r, true);
    ASSERT_EQ(rs.update(), db::WriteResult::Done);
}

// The fixture nomenclator: a code of each class the rules treat apart.
inline void InsertFixtureNomenclator(db::Database& database) {
    const CodeSpec codes[] = {
        {1, 1, "0.01", "0", "0"},                     // valuation code
        {2, 1, "0.01", "0", "0", 1, "50"},            // valuation code, real estate at 50 per cent
        {7, 1, "0.01", "5", "0"},                     // years factor, with a minimum
        {8, 1, "0.02", "0", "0"},                     // base typed
        {9, 1, "0.01", "0", "0"},                     // years
        {12, 1, "0.01", "500", "0"},                  // valuation code with a minimum
        {20, 1, "0", "0", "100"},                     // grantors
        {26, 1, "0.01", "0", "0"},                    // half base
        {30, 1, "0.01", "500", "0"},                  // base code with a minimum
        {31, 2, "0.01", "0", "0"},                    // not taxed
        {41, 1, "0", "0", "75"},                      // fixed amount
        {42, 1, "0", "0", "30"},
        {88, 1, "0.01", "0", "0"},
        {96, 1, "0.01", "0", "0"},
        {110, 1, "0.01", "0", "0"},
        {111, 1, "0.01", "0", "0"},
        {122, 1, "0.01", "0", "0"},
        {135, 1, "0.01", "0", "0", 1, "100"},
        {140, 1, "0", "0", "120"},
        {141, 1, "0.01", "0", "0"},
        {184, 1, "0.01", "0", "0", 1, "100"},
    };
    for (const CodeSpec& s : codes)
        InsertCode(database, s);
}

struct CalcFixture {
    TestDatabase tdb;
    CalcFixture() {
        tdb.ctx().today = [] { return Date(2026, 12, 14); };
        InsertFixtureNomenclator(tdb.db());
    }
    std::unique_ptr<operations::PerceptionCalculator> make(
        Date deed, operations::PanelVariant variant = operations::PanelVariant::Own) {
        auto c = std::make_unique<operations::PerceptionCalculator>(tdb.ctx(), deed, variant);
        (void)c->start();
        return c;
    }
};

}  // namespace tarvi::test
