// Rows of the statement and deed tables for the procedure tests, written and read through
// their record maps.
#pragma once

#include "common/Keys.h"
#include "db/DeedKeyFields.h"
#include "db/DeedRecords.h"
#include "db/ParcelRecords.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvi::test {

template <class R>
void Put(db::Database& db, const db::RecordMap<R>& map, const R& r) {
    db::Recordset rs(db, map.table(), map.keyIndex(), db::Recordset::Mode::ReadWrite);
    ASSERT_TRUE(rs.isOpen());
    ASSERT_EQ(rs.addNew(), db::WriteResult::Done);
    map.write(r, rs);
    ASSERT_EQ(rs.update(), db::WriteResult::Done) << rs.lastError();
}

template <class R>
std::optional<R> Get(db::Database& db, const db::RecordMap<R>& map, const R& keyOf) {
    db::Recordset rs(db, map.table(), map.keyIndex());
    if (!rs.seek("=", map.key(keyOf)))
        return std::nullopt;
    return map.read(rs);
}

// Every row of a table in its key order, through its record map.
template <class R>
std::vector<R> All(db::Database& db, const db::RecordMap<R>& map) {
    std::vector<R> out;
    db::Recordset rs(db, map.table(), map.keyIndex());
    for (bool ok = rs.moveFirst(); ok && !rs.eof(); rs.moveNext())
        out.push_back(map.read(rs));
    return out;
}

inline long long Count(db::Database& db, const std::string& table) {
    std::vector<std::vector<db::Value>> rows;
    if (!db.query("SELECT COUNT(*) FROM " + table, {}, rows) || rows.empty())
        return -1;
    return std::get<std::int64_t>(rows[0][0]);
}

inline db::DeclaraRecord Statement(const StatementKey& k) {
    db::DeclaraRecord r;
    r.maeAgente = k.agent;
    r.decAno = k.year;
    r.decMes = k.month;
    r.decSec = k.sequence;
    return r;
}

inline db::PercabeRecord Deed(const DeedKey& k, const StatementKey& s) {
    db::PercabeRecord r;
    db::SetDeedKey(r, k);
    r.decAno = s.year;
    r.decMes = s.month;
    r.decSec = s.sequence;
    return r;
}

// A deed as its save leaves it, with its recording date: a header never saved (as Deed gives
// it) is none of its statement's deeds.
inline db::PercabeRecord SavedDeed(const DeedKey& k, const StatementKey& s) {
    db::PercabeRecord r = Deed(k, s);
    r.pCabFecGraba = Date(s.year, s.month, 1);
    return r;
}

inline db::PerdetaRecord Line(const DeedKey& k, int number, int code = 1) {
    db::PerdetaRecord r;
    r.pDetNro = number;
    db::SetDeedKey(r, k);
    r.pDetOperaNro = code;
    return r;
}

inline db::PerpadronRecord Group(const DeedKey& k, int number, int code) {
    db::PerpadronRecord r;
    r.pPadNro = number;
    db::SetDeedKey(r, k);
    r.pPadOperaNro = code;
    return r;
}

inline db::Perpadron1Record Parcel(const DeedKey& k, int group, int line) {
    db::Perpadron1Record r;
    r.pPadNro = group;
    db::SetDeedKey(r, k);
    r.pPadLin = line;
    return r;
}

inline db::ConstanciaRecord Certificate(const DeedKey& k, int year, int number, int annulled = 0) {
    db::ConstanciaRecord r;
    db::SetDeedKey(r, k);
    r.constaAno = year;
    r.constaNro = number;
    r.constaAnu = annulled;
    return r;
}

}  // namespace tarvi::test
