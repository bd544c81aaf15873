// Deed numbering (next number of an agent's protocol and year) and the existence check.
#pragma once

#include "common/Keys.h"
#include "db/Context.h"
#include "db/Outcome.h"

#include <string>

namespace tarvi::deeds {

struct DeedNumber {
    // Done (read); Locked or Failed when the file could not be read: then no number (0).
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    int year = 0;     // always the year passed
    long number = 0;  // the proposed PCabEsNro
};
// The next deed number of the agent in `protocol` and `year`: one above the highest recorded
// (every header counts) or above the protocol's start number of that same year ("A", "B").
DeedNumber PTRAEULTNROESCRITURA(Context& ctx, const std::string& agent, int year, const std::string& protocol);

// Done when a header with exactly this key exists, NotFound when not, Locked or Failed when the
// headers could not be read (then it is not known).
// Its parameters keep their own order (agent, protocol, year, number, bis, sequence).
db::RecordOutcome PCHEQUEANROESCRITURA(Context& ctx, const std::string& agent, const std::string& protocol,
                                       int year, long number, int bis, int sequence);

}  // namespace tarvi::deeds
