// Runs the printed sworn-statement form and the detail of operations through the program's
// report service (the destination question, preview, printer or PDF), or through the one a
// test installed.
#pragma once

#include "common/Keys.h"

namespace tarvi::presentation {

void RunRDDJJ(const StatementKey& key);
void RunRDETALLE(const StatementKey& key);

}  // namespace tarvi::presentation
