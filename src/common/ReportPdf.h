// The "Archivo" destination: a recorded report written as a PDF file.
#pragma once

#include "common/ReportPainter.h"

#include <string>

namespace tarvi {

// Writes the document to `path` (replacing a file of that name). False when the file cannot
// be written.
bool WriteReportPdf(const ReportDocument& doc, const std::string& path, ReportPictureResolver resolver = {});

}  // namespace tarvi
