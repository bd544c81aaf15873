// RDDJJ: the printed sworn-statement form "F-0184" of one monthly statement: heading, kind of
// presentation and agent, period with certificates and deeds by protocol, the banner of a
// statement without movement, the advance payments, and the totals with the declaration.
#pragma once

#include "common/Keys.h"
#include "common/ReportService.h"
#include "db/Context.h"

namespace tarvi::presentation {

// Heights of the form's blocks, in report units.
inline constexpr int kFormHeadingHeight = 178;
inline constexpr int kFormFooterHeight = 20;
inline constexpr int kFormPresentationHeight = 119;
inline constexpr int kFormPeriodHeight = 357;
inline constexpr int kFormBannerHeight = 28;
inline constexpr int kFormPaymentHeadingHeight = 55;
inline constexpr int kFormPaymentLineHeight = 28;
inline constexpr int kFormClosingHeight = 319;

// Asks the destination ("Presentación DDJJ") and prints the form; cancelling prints nothing.
// The statement's totals are brought up to date first, as the submission file has them
// (FormFigures.h); when they cannot be, nothing is printed and the person is told why. A table
// that cannot be read ends the job without output and says so.
void RDDJJ(Context& ctx, ReportService& reports, const StatementKey& key);

}  // namespace tarvi::presentation
