// How the program's freed memory is kept: for its next use, not handed back to the system.
#pragma once

namespace tarvi {

// A report records tens of thousands of drawing operations and frees them when it is done;
// handing that memory back made every next report ask the system for fresh pages, which the
// system clears one by one (a third of the detail of operations' time went there). The same
// holds for any single block past 128 KiB (a list of some thousand rows, the submission file's
// lines), which the system would otherwise give and take back at every use. Called once at the
// start of the program, before it allocates much.
void KeepFreedMemoryForReuse();

}  // namespace tarvi
