// RDETALLE: the printed "Detalle de Operaciones" of one monthly statement: a summary, one line
// per operation line of each deed in force, then the annulled deeds under "Escrituras
// Desistidas", and the number of operation lines printed.
#pragma once

#include "common/Keys.h"
#include "common/ReportService.h"
#include "db/Context.h"

namespace tarvi::presentation {

// Heights of the report's blocks, in report units.
inline constexpr int kDetailHeadingHeight = 61;
inline constexpr int kDetailFooterHeight = 19;
inline constexpr int kDetailSummaryHeight = 57;
inline constexpr int kDetailColumnsHeight = 28;
inline constexpr int kDetailLineHeight = 27;
inline constexpr int kDetailAnnulledHeight = 55;
inline constexpr int kDetailTotalsHeight = 20;

// Asks the destination ("Detalle de Operaciones") and prints the detail; cancelling prints
// nothing. Reads the data file only. A table that cannot be read ends the job without output
// and says so.
void RDETALLE(Context& ctx, ReportService& reports, const StatementKey& key);

}  // namespace tarvi::presentation
