// A small statement of agent S-0123 for March 2024 in a fresh data file, and the means to read
// back ARCHIVO and the written file.
//
//   deed A 1   taxpayer 7 (with locality), operations 1 (1 500.00 perceived) and 2, group 1
//              (parcels 0, 1, 2) and group 2 (parcel 1)
//   deed A 2   annulled, taxpayer 0, no operations, one group with a parcel
//   deed B 3   taxpayer 99 (not stored), one annulled operation
//   deed A 9   of April: not part of the statement
#pragma once

#include "common/Keys.h"
#include "db/DeedRecords.h"
#include "db/FileRecords.h"
#include "db/ParcelRecords.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"
#include "support/DeedLine.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvi::test {

// The statement key shared by the fixture: agent S-0123, March 2024, last member 0; Deed and
// fillStatement take the agent from it.
inline const StatementKey kMarch{"S-0123", 2024, 3, 0};

// Appends r as one new row of map's table, opened on map's key index in ReadWrite mode: addNew,
// then map.write fills the row, then update commits it. The ASSERT_EQ checks return only from Put,
// not from the calling test, so a failed add or update skips the rest of this insert while the
// test goes on; a failed update reports rs.lastError().
template <class R>
void Put(db::Database& db, const db::RecordMap<R>& map, const R& r) {
    db::Recordset rs(db, map.table(), map.keyIndex(), db::Recordset::Mode::ReadWrite);
    ASSERT_EQ(rs.addNew(), db::WriteResult::Done);
    map.write(r, rs);
    ASSERT_EQ(rs.update(), db::WriteResult::Done) << rs.lastError();
}

// Builds a 2024 deed of agent kMarch dated the 5th of month; decMes takes month too, which is what
// sets deed A 9 (month 4) apart from the March deeds. Every member not set here, pCabEsBis and
// pCabEsSec among them, keeps its default.
inline db::PercabeRecord Deed(const std::string& protocol, int number, int month, int taxpayer) {
    db::PercabeRecord c;
    c.maeAgente = kMarch.agent;
    c.pCabEsPro = protocol;
    c.pCabEsNro = number;
    c.pCabEsAno = 2024;
    c.decAno = 2024;
    c.decMes = month;
    c.pCabFecha = Date(2024, month, 5);
    c.pCabPadNro = taxpayer;
    return c;
}

inline db::PerdetaRecord Operation(const db::PercabeRecord& c, int line, int code) {
    db::PerdetaRecord d = LineOfDeed(c, line);
    d.pDetOperaNro = code;
    d.pDetOperaDesc = "OPERACION " + std::to_string(code);
    d.pDetBImp = Money::fromUnits(1000 * line);
    d.pDetPercibe = "S";
    return d;
}

// Builds group number of deed c, copying the six key members of the deed so the group belongs to
// it; code goes to pPadOperaNro.
inline db::PerpadronRecord Group(const db::PercabeRecord& c, int number, int code) {
    db::PerpadronRecord g;
    g.pPadNro = number;
    g.maeAgente = c.maeAgente;
    g.pCabEsPro = c.pCabEsPro;
    g.pCabEsNro = c.pCabEsNro;
    g.pCabEsAno = c.pCabEsAno;
    g.pCabEsBis = c.pCabEsBis;
    g.pCabEsSec = c.pCabEsSec;
    g.pPadOperaNro = code;
    return g;
}

inline db::Perpadron1Record Parcel(const db::PerpadronRecord& g, int line) {
    db::Perpadron1Record p;
    p.pPadNro = g.pPadNro;
    p.maeAgente = g.maeAgente;
    p.pCabEsPro = g.pCabEsPro;
    p.pCabEsNro = g.pCabEsNro;
    p.pCabEsAno = g.pCabEsAno;
    p.pCabEsBis = g.pCabEsBis;
    p.pCabEsSec = g.pCabEsSec;
    p.pPadLin = line;
    p.pPadImporte = Money::fromUnits(100 * line);
    return p;
}

// Writes the March statement into the test database and reads ARCHIVO back; it holds the
// TestDatabase by reference, so that database must outlive it.
class PresentationData {
public:
    explicit PresentationData(TestDatabase& tdb) : tdb_(tdb) {}

    // MAESTRO, LOCALIDAD and PADRON are seeded by SQL, the rest through Put. decCantEsc is 3, the
    // count of the March deeds A 1, A 2 and B 3.
    void fillStatement() {
        db::Database& db = tdb_.db();
        // The agent name is given as UTF-8 bytes for its Ñ.
        tdb_.exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeTel) "
                  "VALUES ('S-0123', 'MU\xc3\x91OZ ANA', 201234567890000, '4555')");
        tdb_.exec("INSERT INTO LOCALIDAD (LocCod, LocPos, LocDes) VALUES (3, '5000', 'CORDOBA')");
        // Taxpayer 7 points to locality 3, which gives deed A 1 its locality; no PADRON row exists
        // for 0 or 99.
        tdb_.exec("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronLocCod) VALUES (7, 'GOMEZ', 3)");
        db::DeclaraRecord d;
        d.maeAgente = kMarch.agent;
        d.decAno = 2024;
        d.decMes = 3;
        d.decCantEsc = 3;
        Put(db, db::DeclaraMap(), d);

        // The statement deposits the 1 500.00 of deed 1, the amount the tests pass as the panel does.
        deed1 = Deed("A", 1, 3, 7);
        deed1.pCabTotalSel = Money::fromUnits(1500);
        Put(db, db::PercabeMap(), deed1);
        // Only operation 1 gets pDetImpSel, equal to the deed's pCabTotalSel of 1 500.00;
        // operation 2 keeps its default.
        auto perceived = Operation(deed1, 1, 101);
        perceived.pDetImpSel = Money::fromUnits(1500);
        Put(db, db::PerdetaMap(), perceived);
        Put(db, db::PerdetaMap(), Operation(deed1, 2, 102));
        // Group 2 stored first: the file still gives group 1 first.
        const auto g2 = Group(deed1, 2, 102);
        Put(db, db::PerpadronMap(), g2);
        Put(db, db::Perpadron1Map(), Parcel(g2, 1));
        const auto g1 = Group(deed1, 1, 101);
        Put(db, db::PerpadronMap(), g1);
        for (int line : {0, 1, 2})
            Put(db, db::Perpadron1Map(), Parcel(g1, line));

        // Deed A 2 is annulled through pCabAnula yet still gets a group with a parcel; kMarchTypes
        // expects one type 6 line for it.
        auto deed2 = Deed("A", 2, 3, 0);
        deed2.pCabAnula = "S";
        Put(db, db::PercabeMap(), deed2);
        const auto g3 = Group(deed2, 1, 101);
        Put(db, db::PerpadronMap(), g3);
        Put(db, db::Perpadron1Map(), Parcel(g3, 1));

        // deed3 is kept as a member so tests can refer to it; taxpayer 99 has no PADRON row.
        deed3 = Deed("B", 3, 3, 99);
        Put(db, db::PercabeMap(), deed3);
        auto annulled = Operation(deed3, 1, 200);
        // Operations are annulled with pDetAnula set to 1, while deeds use "S" in pCabAnula.
        annulled.pDetAnula = 1;
        Put(db, db::PerdetaMap(), annulled);

        // An April deed of taxpayer 7 with an operation, so rows outside month 3 are present in
        // the tables.
        auto april = Deed("A", 9, 4, 7);
        Put(db, db::PercabeMap(), april);
        Put(db, db::PerdetaMap(), Operation(april, 1, 101));
    }

    std::vector<db::ArchivoRecord> archivo() {
        std::vector<db::ArchivoRecord> rows;
        // Rows come in the order of index IARCHIVO, not in the order they were written.
        db::Recordset rs(tdb_.db(), "ARCHIVO", "IARCHIVO");
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            rows.push_back(db::ArchivoMap().read(rs));
        return rows;
    }
    // The archivoLin of each ARCHIVO row in that order, for comparison with kMarchTypes.
    std::vector<int> archivoTypes() {
        std::vector<int> types;
        for (const auto& r : archivo())
            types.push_back(r.archivoLin);
        return types;
    }

    // Set only by fillStatement; before it runs they hold default records.
    db::PercabeRecord deed1;
    db::PercabeRecord deed3;

private:
    TestDatabase& tdb_;
};

// Returns an empty string when the file cannot be opened, so a missing file and an empty file read
// the same.
inline std::string ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// The lines of a file cut at CR LF; `complete` tells whether the last one ended with it too.
inline std::vector<std::string> SplitCrLf(const std::string& bytes, bool* complete = nullptr) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Example: "a\r\nb" gives {"a", "b"} with complete false; "a\r\n" gives {"a"} with complete
    // true; an empty string gives no lines with complete true. A lone LF stays inside its line.
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(at));
            if (complete)
                *complete = false;
            return lines;
        }
        lines.push_back(bytes.substr(at, end - at));
        // Moves past the two bytes of CR LF.
        at = end + 2;
    }
    if (complete)
        *complete = true;
    return lines;
}

// The archivoLin sequence expected in ARCHIVO for the March statement, grouped by deed as the
// trailing comments mark: types 1 to 5 open it, each deed starts with 6, a 7 follows only deed A
// 1, and deed A 9 adds nothing.
inline const std::vector<int> kMarchTypes = {1, 2, 3, 4, 5,                     //
                                             6, 7,                              // deed A 1
                                             8, 10, 11, 11, 10, 11,             //
                                             8, 10, 11, 11, 10, 11,             //
                                             9, 9,                              //
                                             6,                                 // deed A 2
                                             6, 8, 9};                          // deed B 3

}  // namespace tarvi::test
