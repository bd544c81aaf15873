// A small data file for the presentation reports: one agent, its locality, statements, deeds,
// operation lines and nomenclator codes, written through the record maps; and readers of the
// recorded document.
#pragma once

#include "support/DeedLine.h"
#include "support/TestDatabase.h"
#include "common/Format.h"
#include "common/Keys.h"
#include "common/Utf8.h"
#include "common/ReportService.h"
#include "db/DeedRecords.h"
#include "db/StatementRecords.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tarvi::test {

// Default key for the builders below when a test gives none: agent AG1, March 2024, sequence 0.
inline const StatementKey kStatement{"AG1", 2024, 3, 0};

template <class R>
void AddRow(db::Database& database, const db::RecordMap<R>& map, const R& record) {
    db::Recordset rs(database, map.table(), map.keyIndex(), db::Recordset::Mode::ReadWrite);
    ASSERT_TRUE(rs.isOpen());
    ASSERT_EQ(rs.addNew(), db::WriteResult::Done);
    map.write(record, rs);
    ASSERT_EQ(rs.update(), db::WriteResult::Done) << rs.lastError();
}

// Returns the first text operation whose box equals `box` exactly, or null. A text drawn in a box
// that is off by any amount is not found.
inline const ReportOp* TextAt(const ReportPage& page, ReportBox box) {
    for (const auto& op : page.ops)
        if (op.kind == ReportOp::Kind::Text && op.box == box)
            return &op;
    return nullptr;
}

inline std::string TextIn(const ReportPage& page, ReportBox box) {
    const ReportOp* op = TextAt(page, box);
    return op ? op->text : "<none>";
}

// Rectangles of a given height on a page, by their tops.
inline std::vector<int> RectTops(const ReportPage& page, int height) {
    std::vector<int> tops;
    // Height is bottom minus top and must match exactly. Tops come back in drawing order, not
    // sorted.
    for (const auto& op : page.ops)
        if (op.kind == ReportOp::Kind::Rect && op.box.bottom - op.box.top == height)
            tops.push_back(op.box.top);
    return tops;
}

// Each test gets a fresh database and a scripted report service that uses ',' as its decimal
// separator, which is why expected amounts read like "1500,00".
class PresentationFixture : public ::testing::Test {
protected:
    PresentationFixture() {
        // Fixes the context's today to 14 March 2024, so anything the code dates from it is the
        // same on every run.
        tdb.ctx().today = [] { return Date(2024, 3, 14); };
        tdb.exec("PRAGMA synchronous = OFF");  // many small writes; nothing here tests durability
    }

    int pageLength() const { return ReportPageLength(ReportPageSetup{}.pageHeight(), 19); }

    db::DeclaraRecord statement(const StatementKey& key = kStatement) {
        // Only the four key fields are set; every other statement column keeps its record default.
        db::DeclaraRecord s;
        s.maeAgente = key.agent;
        s.decAno = key.year;
        s.decMes = key.month;
        s.decSec = key.sequence;
        return s;
    }
    void addStatement(const db::DeclaraRecord& s) { AddRow(tdb.db(), db::DeclaraMap(), s); }

    void addAgent(const std::string& agent, const std::string& name, int locality) {
        // Written with SQL rather than a record map. The CUIT, register number and 't' flag are
        // the same for every agent added here.
        tdb.exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeNroReg, MaeTit_ads, LocCod) VALUES ('" +
                 agent + "', '" + name + "', 201234567860000, 45, 't', " + std::to_string(locality) + ")");
    }
    void addLocality(int code, const std::string& name) {
        tdb.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes) VALUES (" + std::to_string(code) + ", 1, '" + name +
                 "')");
    }

    // A deed of the statement, dated in its month.
    db::PercabeRecord deed(const std::string& protocol, int number, const StatementKey& key = kStatement) {
        // The protocol year, the statement's year and the deed's year all come from the key. The
        // date is day 5 of the key's month, so the deed falls inside its statement's month.
        db::PercabeRecord d;
        d.maeAgente = key.agent;
        d.pCabEsPro = protocol;
        d.pCabEsNro = number;
        d.pCabEsAno = key.year;
        d.decAno = key.year;
        d.decMes = key.month;
        d.decSec = key.sequence;
        d.pCabFecha = Date(key.year, key.month, 5);
        d.pCabAno = key.year;
        d.pCabMes = key.month;
        return d;
    }
    void addDeed(const db::PercabeRecord& d) { AddRow(tdb.db(), db::PercabeMap(), d); }

    // An operation line of a deed.
    void addLine(const db::PercabeRecord& d, int nro, int code, const std::string& description, Money perceived,
                 const std::string& perceives = "S", int annulled = 0, Money exemptPerCent = {}) {
        AddRow(tdb.db(), db::PerdetaMap(), lineOf(d, nro, code, description, perceived, perceives, annulled, exemptPerCent));
    }
    static db::PerdetaRecord lineOf(const db::PercabeRecord& d, int nro, int code, const std::string& description,
                                    Money perceived, const std::string& perceives = "S", int annulled = 0,
                                    Money exemptPerCent = {}) {
        // LineOfDeed supplies the fields tying the line to its deed. The base is the perceived
        // amount times 100 and the rate is 1 per cent, so perceived is exactly the rate applied to
        // the base: 15.00 perceived gives a base of 1500.00. Tests that need another rate
        // overwrite pDetBImp and pDetAlic.
        db::PerdetaRecord l = LineOfDeed(d, nro);
        l.pDetOperaNro = code;
        l.pDetOperaDesc = description;
        l.pDetImpSel = perceived;
        l.pDetBImp = perceived * 100;
        l.pDetAlic = Money::fromRaw(10000);  // 1 per cent
        l.pDetPercibe = perceives;
        l.pDetAnula = annulled;
        l.pDetPorExe = exemptPerCent;
        return l;
    }

    // A nomenclator code with its fixed amounts: OperaImpFijo and the years 2016-2024.
    void addCode(int code, Money impFijo, const std::map<int, Money>& byYear = {}) {
        std::string columns = "OperaNro, OperaConcepto, OperaImpFijo";
        std::string values = std::to_string(code) + ", 'C', " + std::to_string(impFijo.raw());
        for (const auto& [year, amount] : byYear) {
            columns += ", OperaFijo" + std::to_string(year);
            values += ", " + std::to_string(amount.toDouble());
        }
        tdb.exec("INSERT INTO OPERA (" + columns + ") VALUES (" + values + ")");
    }

    TestDatabase tdb;
    ScriptedReports reports{','};
};

}  // namespace tarvi::test
