// A line (PERDETA) of a deed as the tests build it: the deed's six key fields, its number.
#pragma once

#include "db/DeedRecords.h"

namespace tarvi::test {

inline db::PerdetaRecord LineOfDeed(const db::PercabeRecord& deed, int number) {
    db::PerdetaRecord l;
    l.pDetNro = number;
    l.maeAgente = deed.maeAgente;
    l.pCabEsPro = deed.pCabEsPro;
    l.pCabEsNro = deed.pCabEsNro;
    l.pCabEsAno = deed.pCabEsAno;
    l.pCabEsBis = deed.pCabEsBis;
    l.pCabEsSec = deed.pCabEsSec;
    return l;
}

}  // namespace tarvi::test
