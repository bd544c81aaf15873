// A deed's rows as the tests build and read them: the key a row carries, and a line (PERDETA) of
// a deed with its number.
#pragma once

#include "common/Format.h"
#include "db/DeedKeyFields.h"
#include "db/DeedRecords.h"

namespace tarvi::test {

// The deed key of any deed row (PERCABE, PERDETA, PERPADRON, PERPADRON1, CONSTANCIA).
template <class R>
DeedKey KeyOfRow(const R& r) {
    return DeedKey{TrimRight(r.maeAgente), TrimRight(r.pCabEsPro), r.pCabEsNro, r.pCabEsAno, r.pCabEsBis,
                   r.pCabEsSec};
}

inline db::PerdetaRecord LineOfDeed(const db::PercabeRecord& deed, int number) {
    db::PerdetaRecord l;
    l.pDetNro = number;
    db::SetDeedKey(l, KeyOfRow(deed));
    return l;
}

}  // namespace tarvi::test
