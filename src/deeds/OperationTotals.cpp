#include "deeds/OperationTotals.h"

#include "common/Format.h"

namespace tarvi::deeds {

void OperationTotals::add(const std::string& percibe, Money impSel, Money baseImp) {
    ++Xcant;
    if (TrimRight(percibe) == "S")
        Xtotal += impSel;
    if (baseImp > Money{})
        SujetoRequired = 1;
}

OperationTotals TotalsOfDeed(Context&, const DeedKey&, bool* ok) {
    if (ok)
        *ok = false;
    return {};
}

}  // namespace tarvi::deeds
