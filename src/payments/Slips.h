// A deed's advance-payment slip in the data file: PGENERABOLETA draws its number (per agent,
// over all deeds, statements and years) and PGRABAPAGOBOLETA stores the payment data.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"
#include "db/Outcome.h"

#include <string>

namespace tarvi::payments {

// Where a deed's slip stands in the data file.
struct SlipState {
    db::RecordOutcome outcome = db::RecordOutcome::Failed;  // Done when the header was read
    std::string fault;        // why the header could not be read (Failed)
    long slip = 0;            // PCabBoleta; 0 = none drawn
    Date paidOn = EmptyDate;  // PCabBolFPago; EmptyDate = not paid
    Money amount;             // what the slip asks (its last print) or what its payment paid
    Money recorded;           // PCabBolImporte as stored: 0 while no print is recorded
    Money total;              // the deed's PCabTotalSel as it stands
    bool annulled = false;    // PCabAnula "S": the deed was made "Sin Efecto"

    bool paid() const { return !paidOn.isEmpty(); }
    // Lines added or deleted since the slip was printed (or paid): a payment still pays
    // `amount`, and the bank collects the new total only from a slip printed again. Compared
    // to the cent, as the slip and the forms show them: a tax worked out to ten-thousandths
    // leaves a total a person could not tell apart from the amount.
    bool totalDiffers() const { return RoundHalfUp(amount, 2) != RoundHalfUp(total, 2); }
};

// The deed's header as stored: NotFound without it, Failed (and why) when it could not be read.
SlipState ReadSlipState(Context& ctx, const DeedKey& deed);

struct SlipDraw {
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    long number = 0;  // the number written into PCabBoleta; 0 when none was
    long held = 0;    // with Changed: the number the deed already held (0: the deed changed
                      // otherwise, emptied, annulled or deleted elsewhere, and that was said)
};

// The agent's highest PCabBoleta (never below MaeBolPago) plus 1, written into the deed's
// header; the read and the write in one transaction. The panel draws only for a deed it saw
// without a number, but another workstation may have numbered it since: the header is read
// again under the write lock, and one that holds a number keeps it (Changed, `held`, nothing
// written or said), so a deed never gets two slips. On failure (the file in use, the statement
// presented, the deed emptied, annulled, deleted or never saved, ...) nothing is written and a
// message says why, once the transaction ended.
// Rectified copies of a deed share its slip number, so the number is not unique per agent.
SlipDraw PGENERABOLETA(Context& ctx, const DeedKey& deed);

// PCabBolFPago, PCabBolALiq and PCabBolNLiq of the deed's header, in one transaction. The
// amount paid (PCabBolImporte) is the one the slip last printed asked; with no print recorded,
// the deed's PCabTotalSel as it stands then. `shown` is the slip as the person saw it: when the
// locked header asks another amount (the slip printed again, or the deed's total changed,
// elsewhere), is paid already, or was made "Sin Efecto" since, nothing is written (Changed).
// Presented (nothing written) when the deed's statement is marked presented; NoAction when the
// deed or its statement is gone or could not be read, said here once the transaction ended.
// A slip whose print was recorded is paid what it asked even when lines were added or deleted
// since (the bank collected it): `written`, when given, gets the header as the payment found it,
// its total as it stands, so the caller can say that the statement settles the difference.
db::RecordOutcome PGRABAPAGOBOLETA(Context& ctx, const DeedKey& deed, int liquidationYear, Date paymentDate,
                                   long liquidationNumber, const SlipState& shown, SlipState* written = nullptr);

// Records `amount` as what the deed's slip `slip` asks, after it was printed (PCabBolImporte):
// the payment data, when stored, take it. In one short transaction that reads the header again,
// and answers the slip as it stands then: NoAction (nothing written) when the deed was paid
// meanwhile (then its paid date and amount) or holds another slip number, NotFound without the
// header, Presented when its statement is presented. A file in use or a fault is said (after
// the transaction) and writes nothing.
SlipState PGRABAIMPORTEBOLETA(Context& ctx, const DeedKey& deed, long slip, Money amount);

}  // namespace tarvi::payments
