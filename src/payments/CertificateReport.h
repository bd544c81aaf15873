// RCONSTANCIA: the printed perception certificate, form "F-0185": two copies side by side
// ("Para el Contribuyente" left, "Para el Agente" right), one block per perceived operation
// line and a closing block with the count, the total, "ANULADA" and "Original"/"ReImpresión".
#pragma once

#include "common/ReportService.h"
#include "db/Context.h"

#include <string>

namespace tarvi::payments {

// Report units of the blocks.
inline constexpr int kCertificateHeadingHeight = 304;
inline constexpr int kCertificateLineHeight = 71;
inline constexpr int kCertificateClosingHeight = 97;
inline constexpr int kCertificateAgentCopyShift = 370;

// Asks the destination ("Constancia") and prints the deeds of the agent that carry the
// certificate number and year in the statement sequence given; the sequence comes back as the
// last deed printed had it. True only when the document reached its destination (preview
// shown, printed, file written): false when cancelled, when no document could be set up, when
// the delivery failed, when reading the data file failed, and when the deed is not one a
// certificate stands on as it is read now (ActFooting.h: gone, never saved, without lines,
// perceiving 0.00, or being changed elsewhere): those are said, and nothing is delivered.
// A sheet that says "Original" is delivered only after its deed is marked printed
// (PACTUALCONSTANCIA); a mark that cannot be stored is said, and nothing is delivered.
bool RCONSTANCIA(Context& ctx, ReportService& reports, const std::string& agent, long number, int year,
                 int& sequence);

}  // namespace tarvi::payments
