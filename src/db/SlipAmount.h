// What a deed's advance-payment slip asks and what its payment paid, for every reader (the
// statement's totals, the register's footer, the printed forms and the slip's reprint).
//
// PCabBolImporte is the slip's amount: written each time the slip of an unpaid deed is printed,
// and kept once the payment data are stored. 0 means no amount recorded: a header is written
// with 0, a program that does not keep the column leaves it NULL (read as 0), and a slip never
// asks for nothing (it is drawn only for a deed that perceives tax). The deed's total then
// stands for it, as it did before the amount was kept.
#pragma once

#include "common/Date.h"
#include "common/Money.h"
#include "db/DeedRecords.h"
#include "db/Recordset.h"

namespace tarvi::db {

// The amount recorded, or else the total.
Money SlipAmount(Money recorded, Money total);
inline Money SlipAmount(const PercabeRecord& deed) { return SlipAmount(deed.pCabBolImporte, deed.pCabTotalSel); }

// What the deed's payment paid: its slip's amount once a payment date is stored, else 0.
Money PaidAmount(Date paymentDate, Money recorded, Money total);
inline Money PaidAmount(const PercabeRecord& deed) {
    return PaidAmount(deed.pCabBolFPago, deed.pCabBolImporte, deed.pCabTotalSel);
}
// The same of the current row of a PERCABE recordset.
Money PaidAmount(const Recordset& deed);

// A paid deed with no amount recorded paid its total as it stands, so that total is what must
// be kept before anything changes it (a payment stored by a program that does not keep the
// amount). False when there is nothing to keep: unpaid, an amount recorded, or a total of 0.
bool PaidAmountUnrecorded(const Recordset& deed);
// Records that total as the amount paid, on the PERCABE row being edited (so under the write
// lock, in the caller's transaction); every write of PCabTotalSel calls it first.
void KeepPaidAmount(Recordset& deed);

}  // namespace tarvi::db
