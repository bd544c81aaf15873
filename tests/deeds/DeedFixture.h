// One deed with lines, parcel groups and two certificates, beside neighbours that differ from
// it in one key field only; snapshots of every table tell which rows a procedure touched.
#pragma once

#include "common/Format.h"
#include "db/RegistryRecords.h"
#include "statements/Rows.h"
#include "support/DeedLine.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace tarvi::test {

inline const DeedKey kDeed{"7", "A", 10, 2024, 0, 0};
inline const StatementKey kStatement{"7", 2024, 3, 0};

inline std::vector<DeedKey> Neighbours() {
    return {{"71", "A", 10, 2024, 0, 0}, {"7", "B", 10, 2024, 0, 0}, {"7", "A", 11, 2024, 0, 0},
            {"7", "A", 10, 2023, 0, 0},  {"7", "A", 10, 2024, 1, 0}, {"7", "A", 10, 2024, 0, 1}};
}

struct Snapshot {
    std::vector<db::PercabeRecord> headers;
    std::vector<db::PerdetaRecord> lines;
    std::vector<db::PerpadronRecord> groups;
    std::vector<db::Perpadron1Record> parcels;
    std::vector<db::ConstanciaRecord> certificates;
};

inline Snapshot Take(db::Database& db) {
    return {All(db, db::PercabeMap()), All(db, db::PerdetaMap()), All(db, db::PerpadronMap()),
            All(db, db::Perpadron1Map()), All(db, db::ConstanciaMap())};
}

template <class R>
std::vector<R> OfDeed(const std::vector<R>& rows, const DeedKey& deed, bool of = true) {
    std::vector<R> out;
    for (const auto& r : rows)
        if ((KeyOfRow(r) == deed) == of)
            out.push_back(r);
    return out;
}

template <class R>
void ExpectSameRows(const db::RecordMap<R>& map, const std::vector<R>& a, const std::vector<R>& b) {
    ASSERT_EQ(a.size(), b.size()) << map.table();
    for (std::size_t i = 0; i < a.size(); ++i)
        for (const auto& f : map.fields())
            std::visit([&](auto m) { EXPECT_EQ(a[i].*m, b[i].*m) << map.table() << "." << f.name; }, f.member);
}

// The rows of every deed but the fixture deed are as they were.
inline void ExpectNeighboursUnchanged(const Snapshot& before, const Snapshot& after) {
    ExpectSameRows(db::PercabeMap(), OfDeed(before.headers, kDeed, false), OfDeed(after.headers, kDeed, false));
    ExpectSameRows(db::PerdetaMap(), OfDeed(before.lines, kDeed, false), OfDeed(after.lines, kDeed, false));
    ExpectSameRows(db::PerpadronMap(), OfDeed(before.groups, kDeed, false), OfDeed(after.groups, kDeed, false));
    ExpectSameRows(db::Perpadron1Map(), OfDeed(before.parcels, kDeed, false), OfDeed(after.parcels, kDeed, false));
    ExpectSameRows(db::ConstanciaMap(), OfDeed(before.certificates, kDeed, false),
                   OfDeed(after.certificates, kDeed, false));
}

// The agent and the statement a deed of `statement` stands on.
inline void AddAgentAndStatement(db::Database& db, const StatementKey& statement = kStatement) {
    db::MaestroRecord agent;
    agent.maeAgente = statement.agent;
    Put(db, db::MaestroMap(), agent);
    Put(db, db::DeclaraMap(), Statement(statement));
}

// The deed: lines 1 and 3 of code 1, line 2 of code 5, line 0 of code 9; groups 1 and 2 of
// code 1 and 3 of code 5, each with parcels 0, 1 and 2; certificates 950 of 2024 and 3 of 2025.
// Its agent is stored with trailing blanks. Every neighbour has a header, line 1 of code 1,
// group 1 of code 1 with parcel 1, and a certificate. The agent and the statement are stored.
inline void AddDeedFixture(db::Database& db) {
    AddAgentAndStatement(db);
    DeedKey stored = kDeed;
    stored.agent = "7  ";
    auto header = Deed(stored, kStatement);
    header.pCabPadNro = 4;
    header.pCabTotalSel = Money::fromUnits(25);
    header.pCabNroCons = 950;
    header.pCabAnoCons = 2024;
    Put(db, db::PercabeMap(), header);
    for (auto [n, code] : {std::pair{1, 1}, {2, 5}, {3, 1}, {0, 9}})
        Put(db, db::PerdetaMap(), Line(stored, n, code));
    for (auto [g, code] : {std::pair{1, 1}, {2, 1}, {3, 5}}) {
        Put(db, db::PerpadronMap(), Group(stored, g, code));
        for (int p : {0, 1, 2})
            Put(db, db::Perpadron1Map(), Parcel(stored, g, p));
    }
    Put(db, db::ConstanciaMap(), Certificate(stored, 2024, 950));
    Put(db, db::ConstanciaMap(), Certificate(stored, 2025, 3));
    int cert = 100;
    for (const DeedKey& n : Neighbours()) {
        Put(db, db::PercabeMap(), Deed(n, kStatement));
        Put(db, db::PerdetaMap(), Line(n, 1, 1));
        Put(db, db::PerpadronMap(), Group(n, 1, 1));
        Put(db, db::Perpadron1Map(), Parcel(n, 1, 1));
        Put(db, db::ConstanciaMap(), Certificate(n, 2024, cert++));
    }
}

}  // namespace tarvi::test
