// Deeds, certificates, lines and agents of the payment tests, written through the record maps.
#pragma once

#include "support/DeedLine.h"
#include "support/TestDatabase.h"
#include "common/Keys.h"
#include "db/DeedRecords.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"

#include <gtest/gtest.h>
#include <string>

namespace tarvi::test {

// Builds a header with protocol "A". The statement period is always 2024/3 whatever `year` is, and
// decSec copies `sequence`. For example, Deed(55) gives agent A-1, number 55, year 2024, sequence
// 0 and date 2024-03-04.
inline db::PercabeRecord Deed(long number, int year = 2024, int sequence = 0, const std::string& agent = "A-1") {
    db::PercabeRecord d;
    d.maeAgente = agent;
    d.pCabEsPro = "A";
    d.pCabEsNro = static_cast<int>(number);
    d.pCabEsAno = year;
    d.pCabEsSec = sequence;
    d.decAno = 2024;
    d.decMes = 3;
    d.decSec = sequence;
    d.pCabFecha = Date(year, 3, 4);
    return d;
}

// Key fields go in the order agent, protocol, number, year, bis, sequence, which is the order
// StoredDeed seeks on IPERCABE.
inline DeedKey KeyOf(const db::PercabeRecord& d) {
    return {d.maeAgente, d.pCabEsPro, d.pCabEsNro, d.pCabEsAno, d.pCabEsBis, d.pCabEsSec};
}

template <class R>
void InsertRecord(db::Database& db, const db::RecordMap<R>& map, const R& record) {
    // A failing ASSERT here returns only from this helper. The failure is still recorded, but the
    // calling test goes on.
    db::Recordset rs(db, map.table(), map.keyIndex(), db::Recordset::Mode::ReadWrite);
    ASSERT_EQ(rs.addNew(), db::WriteResult::Done);
    map.write(record, rs);
    ASSERT_EQ(rs.update(), db::WriteResult::Done) << rs.lastError();
}

// Each overload picks the record map by the record's type.
inline void Insert(TestDatabase& t, const db::PercabeRecord& d) { InsertRecord(t.db(), db::PercabeMap(), d); }
inline void Insert(TestDatabase& t, const db::PerdetaRecord& l) { InsertRecord(t.db(), db::PerdetaMap(), l); }
inline void Insert(TestDatabase& t, const db::DeclaraRecord& s) { InsertRecord(t.db(), db::DeclaraMap(), s); }

// The deed as its save leaves it in its stored statement: one line perceiving `total`, counted
// in its header. What a certificate or a slip stands on.
inline void InsertPerceiving(TestDatabase& t, db::PercabeRecord d, Money total = Money::fromUnits(812)) {
    // OR IGNORE lets several deeds of one statement share its DECLARA row without a duplicate-key
    // error.
    t.exec("INSERT OR IGNORE INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec) VALUES ('" + d.maeAgente + "', " +
           std::to_string(d.decAno) + ", " + std::to_string(d.decMes) + ", " + std::to_string(d.decSec) + ")");
    // The header counts one operation, and its total equals the single line's amount.
    d.pCabCantOper = 1;
    d.pCabTotalSel = total;
    Insert(t, d);
    db::PerdetaRecord line = LineOfDeed(d, 1);
    line.pDetPercibe = "S";
    line.pDetImpSel = total;
    Insert(t, line);
}

// The certificate's deed year is always the certificate year. `annulled` is stored as given.
inline void InsertCertificate(TestDatabase& t, int year, long number, int annulled, long deedNumber = 900,
                              const std::string& agent = "A-1") {
    db::ConstanciaRecord c;
    c.maeAgente = agent;
    c.constaAno = year;
    c.constaNro = static_cast<int>(number);
    c.pCabEsPro = "A";
    c.pCabEsNro = static_cast<int>(deedNumber);
    c.pCabEsAno = year;
    c.constaAnu = annulled;
    InsertRecord(t.db(), db::ConstanciaMap(), c);
}

inline void AddAgent(TestDatabase& t, const std::string& agent, int consYear = 0, long consNumber = 0,
                     int slipFloor = 0, const std::string& name = "ESCRIBANIA PEREZ", long long cuit = 20123456786) {
    // The CUIT is stored multiplied by 10000, so 20123456786 becomes 201234567860000.
    t.exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeConsAno, MaeConsNro, MaeBolPago) VALUES ('" +
           agent + "', '" + name + "', " + std::to_string(cuit * 10000) + ", " + std::to_string(consYear) + ", " +
           std::to_string(consNumber) + ", " + std::to_string(slipFloor) + ")");
}

// The stored header, or a record with an empty agent when there is none.
inline db::PercabeRecord StoredDeed(db::Database& db, const DeedKey& k) {
    db::Recordset rs(db, "PERCABE", "IPERCABE");
    // Seeks on all six key values, with the integer parts widened to int64.
    if (!rs.seek("=", {db::Value{k.agent}, db::Value{k.protocol}, db::Value{std::int64_t{k.number}},
                       db::Value{std::int64_t{k.year}}, db::Value{std::int64_t{k.bis}},
                       db::Value{std::int64_t{k.sequence}}}))
        return {};
    return db::PercabeMap().read(rs);
}

inline long long CountRows(db::Database& db, const std::string& table) {
    // Opens the whole table and returns its record count.
    db::Recordset rs(db, table);
    return rs.recordCount();
}

}  // namespace tarvi::test
