// RPAGOADELANTADO: the printed advance-payment slip of one deed, form "F-0186": one page
// holding two identical copies, one above the other.
#pragma once

#include "common/Keys.h"
#include "common/Money.h"
#include "common/ReportService.h"
#include "db/Context.h"

namespace tarvi::payments {

inline constexpr int kSlipHeight = 886;
inline constexpr int kSlipLowerCopyShift = 453;
inline constexpr int kSlipLowerTitleShift = 452;  // "F-0186" and the two title lines

// What a run of the slip printed.
struct SlipPrint {
    bool delivered = false;  // the document reached its destination (screen, printer or file)
    long slip = 0;           // the slip number printed; 0 when no slip was drawn
    bool paid = false;       // the deed's payment data were stored: the slip shows what was paid
    Money amount;            // "TOTAL A PAGAR POR ANTICIPADO"
};

// Only a deed a slip stands on as it is read now is printed (ActFooting.h): one gone, never
// saved, "Sin Efecto", without lines, perceiving 0.00 or being changed elsewhere is not, nor one
// whose slip number is 0; a message says why and nothing is asked. Otherwise asks the
// destination ("Pago Adelantado") and prints the deed's slip at the top of the page whatever
// its length. An unpaid
// slip asks for the deed's total as it stands; a paid one shows what its payment paid, so a
// reprint never asks for more under the same number. Delivered only when the document reached
// its destination; a failed read is said and delivers nothing. Only reads the data file: the
// caller records the amount of an unpaid slip (PGRABAIMPORTEBOLETA).
SlipPrint RPAGOADELANTADO(Context& ctx, ReportService& reports, const DeedKey& deed);

}  // namespace tarvi::payments
