// The screen destination: a preview window of a finished report. It stays open after the
// report returns, beside the program's forms; the shutdown waits while any is open.
#pragma once

#include "common/ReportPainter.h"

class QWidget;

namespace tarvi {

// Shows the document in a new preview window (not modal) and returns at once; the window keeps
// the document (a finished report's is moved in, not copied: a month's detail is some
// hundred megabytes).
void OpenReportPreview(ReportDocument doc, ReportPictureResolver resolver = {}, QWidget* parent = nullptr);

// True while a preview window is still open.
bool ReportPreviewIsOpen();

// Closes every open preview (the program's end when it cannot wait).
void CloseReportPreviews();

}  // namespace tarvi
