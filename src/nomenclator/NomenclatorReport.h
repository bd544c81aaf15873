// RNOMENCLA: the printed nomenclator, "Nomenclador de Operaciones", one framed block per code
// in concept order, through the report drawing interface (preview, printer or PDF file).
#pragma once

#include "common/ReportService.h"
#include "db/Context.h"

namespace tarvi::nomenclator {

// Page geometry of the printed nomenclator, in report units.
inline constexpr int kNomenclatorHeaderHeight = 61;       // y after the page header
inline constexpr int kNomenclatorColumnsHeight = 164;     // column header (first page only)
inline constexpr int kNomenclatorBlockHeight = 257;       // one code
inline constexpr int kNomenclatorFooterHeight = 18;

// The page bottom limit B for a page of height H: H - 45 below 1050, else 1005.
int NomenclatorPageBottom(int pageHeight);

// Asks the destination ("Nomenclador"), then prints every code above 0 of OPERA with its values
// up to 2023 (the 2024 values are not printed), and the version text in every page footer.
// Cancelling the question prints nothing. Only reads the data file.
void RNOMENCLA(Context& ctx, ReportService& reports);

}  // namespace tarvi::nomenclator
