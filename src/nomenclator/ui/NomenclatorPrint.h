// Runs the printed nomenclator through the program's report service (the destination
// question, preview, printer or PDF), or through the one a test installed.
#pragma once

namespace tarvi::nomenclator {

void RunRNOMENCLA();

}  // namespace tarvi::nomenclator
