// The deed-key columns every deed row carries (PERCABE, PERDETA, PERPADRON, PERPADRON1,
// CONSTANCIA), set from the deed's key in one place.
#pragma once

#include "common/Keys.h"

namespace tarvi::db {

template <class Row>
void SetDeedKey(Row& r, const DeedKey& deed) {
    r.maeAgente = deed.agent;
    r.pCabEsPro = deed.protocol;
    r.pCabEsNro = static_cast<int>(deed.number);
    r.pCabEsAno = deed.year;
    r.pCabEsBis = deed.bis;
    r.pCabEsSec = deed.sequence;
}

}  // namespace tarvi::db
