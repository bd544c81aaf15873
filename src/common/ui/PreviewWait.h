// The end of the program waits while a report preview is still open.
#pragma once

#include <functional>

namespace tarvi {

// Runs `done` at once when no report preview is open; otherwise checks every `pollMs`
// (letting the windows work meanwhile) and runs it once the last preview has closed.
void WhenNoReportPreviewOpen(std::function<void()> done, int pollMs = 800);

}  // namespace tarvi
