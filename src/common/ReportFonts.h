// The one place where the font names the reports use are mapped to fonts every machine has:
// Calibri to its metric twin Carlito, Tahoma to DejaVu Sans, so a page lays out the same
// everywhere.
#pragma once

#include "common/ReportTypes.h"

#include <QFont>

namespace tarvi {

// Registers the substitutes with Qt's font matching; harmless to call again.
void InstallReportFontSubstitutes();

// The font for text attributes, for a painter scaled by `scale` device pixels per report unit.
QFont ReportQFont(const ReportTextAttributes& attributes, double scale);

}  // namespace tarvi
