// A deed an operation line can be stored in: its agent, its statement and its header, each
// stored unless it already is (a line is refused for a deed, agent or statement not stored).
#pragma once

#include "common/Format.h"
#include "common/Keys.h"
#include "db/Database.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvi::test {

// The statement is the deed's year, `month`, and the deed's sequence.
inline void StandingDeed(db::Database& db, const DeedKey& deed, int month = 1) {
    using db::Value;
    const Value agent{TrimRight(deed.agent)};
    const Value year{std::int64_t{deed.year}}, sequence{std::int64_t{deed.sequence}}, m{std::int64_t{month}};
    std::vector<std::vector<Value>> rows;
    ASSERT_TRUE(db.query("INSERT OR IGNORE INTO MAESTRO (MaeAgente) VALUES (?1)", {agent}, rows)) << db.lastError();
    ASSERT_TRUE(db.query("INSERT OR IGNORE INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec) VALUES (?1, ?2, ?3, ?4)",
                         {agent, year, m, sequence}, rows))
        << db.lastError();
    ASSERT_TRUE(db.query("INSERT OR IGNORE INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                         "PCabEsSec, DecAno, DecMes, DecSec) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?4, ?7, ?6)",
                         {agent, Value{TrimRight(deed.protocol)}, Value{std::int64_t{deed.number}}, year,
                          Value{std::int64_t{deed.bis}}, sequence, m},
                         rows))
        << db.lastError();
}

}  // namespace tarvi::test
