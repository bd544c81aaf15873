// Rows the registry tests put into a fresh data file, written through the recordset layer.
#pragma once

#include "common/Money.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "registries/AgentRecord.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarvi::test {

using Field = std::pair<std::string, db::Value>;

inline db::Value V(std::int64_t v) { return db::Value{v}; }
// Plain ints are widened to std::int64_t, so every integer field reaches db::Value as the same
// type.
inline db::Value V(int v) { return db::Value{static_cast<std::int64_t>(v)}; }
// A string literal is copied into std::string, so it is stored as text.
inline db::Value V(const char* v) { return db::Value{std::string(v)}; }
inline db::Value V(const std::string& v) { return db::Value{v}; }

// Adds one row with the given fields (the others read as empty).
inline void AddRow(db::Database& db, const std::string& table, const std::string& index,
                   const std::vector<Field>& fields) {
    // An ASSERT inside a void helper returns only from this helper: the failure is recorded, but
    // the calling test keeps running.
    db::Recordset rs(db, table, index, db::Recordset::Mode::ReadWrite);
    ASSERT_TRUE(rs.isOpen()) << table;
    // addNew opens a blank row, each field is set on it, and update writes it; when the write is
    // refused, the recordset's lastError is printed.
    ASSERT_EQ(rs.addNew(), db::WriteResult::Done) << table;
    for (const auto& [name, value] : fields)
        rs.set(name, value);
    ASSERT_EQ(rs.update(), db::WriteResult::Done) << table << ": " << rs.lastError();
}

inline void AddLocality(db::Database& db, int code, int province, const std::string& name,
                        const std::string& postal) {
    AddRow(db, "LOCALIDAD", "ILOCALIDAD",
           {{"LocCod", V(code)}, {"LocProv", V(province)}, {"LocDes", V(name)}, {"LocPos", V(postal)}});
}

inline void AddTaxpayer(db::Database& db, int number, const std::string& name,
                        const std::string& agent = "S-1", int locality = 0) {
    // The type is always 1 and the address columns are left out. By default the taxpayer is filed
    // under agent S-1 with locality 0.
    AddRow(db, "PADRON", "IPADRON",
           {{"PadronNro", V(number)}, {"PadronNomCont", V(name)}, {"MaeAgente", V(agent)},
            {"PadronTipo", V(1)}, {"PadronLocCod", V(locality)}});
}

inline void AddAgentRow(db::Database& db, const std::string& agent, const std::string& name,
                        int locality = 0) {
    AddRow(db, "MAESTRO", "IMAESTRO",
           {{"MaeAgente", V(agent)}, {"MaeNombre", V(name)}, {"LocCod", V(locality)}});
}

// A titular agent whose every field holds an accepted value.
inline registries::AgentRecord SampleAgent(const std::string& number, std::int64_t cuit) {
    registries::AgentRecord a;
    a.maeAgente = number;
    a.maeNombre = "PEREZ JUAN";
    a.maeCuit = TaxId(cuit);
    a.maeTitAds = "T";
    a.maeTipo = "A";
    a.maeNroReg = 12;
    a.maeLet = "AB";
    a.maeRec = 3;
    a.maeReg = 123456;
    a.maeFecIni = Date(2013, 5, 2);
    a.maeCalle = "SAN MARTIN";
    a.maePuerta = 1234;
    a.maeTel = "4221100";
    a.maeMail = "a@b.c";
    // No LOCALIDAD row 7 is added here, so a test that needs this locality found must add it
    // itself.
    a.locCod = 7;
    a.maeEscAno = 2013;
    a.maeEscNro = 88;
    a.maeEscBAno = 2014;
    a.maeEscBNro = 9;
    a.maeConsAno = 2013;
    a.maeConsNro = 44;
    a.maeBolPago = 5;
    a.maeTNom = "Garcia Ana";
    a.maeTCuit = TaxId(27123456780);
    a.maeTAgente = "S-2";
    return a;
}

// Rows of a table whose MaeAgente (trailing blanks removed) is `agent`.
inline int CountAgentRows(db::Database& db, const std::string& table, const std::string& index,
                          const std::string& agent) {
    // Every row of the table is walked and tested one by one rather than sought by key.
    db::Recordset rs(db, table, index);
    int n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        std::string a = rs.text("MaeAgente");
        // Only trailing blanks are dropped, so a value with leading blanks or in another case does
        // not count.
        while (!a.empty() && a.back() == ' ')
            a.pop_back();
        if (a == agent)
            ++n;
    }
    return n;
}

}  // namespace tarvi::test
