/*
 * Derives a deed's slip and paid amounts from PCabBolImporte, PCabTotalSel and PCabBolFPago, with
 * the total standing in when no amount is recorded.
 */
#include "db/SlipAmount.h"

namespace tarvi::db {

Money SlipAmount(Money recorded, Money total) { return recorded.isZero() ? total : recorded; }

Money PaidAmount(Date paymentDate, Money recorded, Money total) {
    return paymentDate.isEmpty() ? Money{} : SlipAmount(recorded, total);
}

Money PaidAmount(const Recordset& deed) {
    return PaidAmount(deed.date("PCabBolFPago"), deed.money("PCabBolImporte"), deed.money("PCabTotalSel"));
}

bool PaidAmountUnrecorded(const Recordset& deed) {
    return !deed.date("PCabBolFPago").isEmpty() && deed.money("PCabBolImporte").isZero() &&
           !deed.money("PCabTotalSel").isZero();
}

// Writes only in that case: paid, 0 recorded, total 50 stores 50; any other row is left untouched.
void KeepPaidAmount(Recordset& deed) {
    if (PaidAmountUnrecorded(deed))
        deed.setMoney("PCabBolImporte", deed.money("PCabTotalSel"));
}

}  // namespace tarvi::db
