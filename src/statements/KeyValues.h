// Statement and deed keys as the seek values of the indexes that begin with them.
#pragma once

#include "common/Format.h"
#include "common/Keys.h"
#include "db/DeedRecords.h"
#include "db/Value.h"

#include <vector>

namespace tarvi::statements {

// IDECLARA, IPERCABE1: MaeAgente, DecAno, DecMes, DecSec.
inline std::vector<db::Value> StatementValues(const StatementKey& k) {
    return {db::Value{k.agent}, db::Value{std::int64_t{k.year}}, db::Value{std::int64_t{k.month}},
            db::Value{std::int64_t{k.sequence}}};
}

// IPERCABE, IPERDETA1, ICONSTANCIA1: MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis,
// PCabEsSec.
inline std::vector<db::Value> DeedValues(const DeedKey& k) {
    return {db::Value{k.agent},
            db::Value{k.protocol},
            db::Value{static_cast<std::int64_t>(k.number)},
            db::Value{std::int64_t{k.year}},
            db::Value{std::int64_t{k.bis}},
            db::Value{std::int64_t{k.sequence}}};
}

// A number before the deed key (IPERDETA: PDetNro; IPERPADRON, IPERPADRON11: PPadNro).
inline std::vector<db::Value> NumberAndDeedValues(std::int64_t first, const DeedKey& k) {
    return {db::Value{first},
            db::Value{k.agent},
            db::Value{k.protocol},
            db::Value{static_cast<std::int64_t>(k.number)},
            db::Value{std::int64_t{k.year}},
            db::Value{std::int64_t{k.bis}},
            db::Value{std::int64_t{k.sequence}}};
}

// The key's texts without their trailing blanks, as the stored keys compare.
inline DeedKey Trimmed(DeedKey k) {
    k.agent = TrimRight(k.agent);
    k.protocol = TrimRight(k.protocol);
    return k;
}
inline StatementKey Trimmed(StatementKey k) {
    k.agent = TrimRight(k.agent);
    return k;
}

inline DeedKey DeedKeyOf(const db::PercabeRecord& r) {
    return Trimmed(DeedKey{r.maeAgente, r.pCabEsPro, r.pCabEsNro, r.pCabEsAno, r.pCabEsBis, r.pCabEsSec});
}

}  // namespace tarvi::statements
