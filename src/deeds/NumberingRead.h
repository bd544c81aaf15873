// The next-number read shared by the numbering procedure and the header insert, on the
// caller's connection (inside its transaction when it holds one).
#pragma once

#include "db/Database.h"
#include "db/Outcome.h"

#include <string>

namespace tarvi::deeds {

// The next deed number of the agent in the protocol and year. `outcome`, when given, says Done,
// or Locked or Failed when a table could not be read: the number is then 0, no proposal.
long NextDeedNumber(db::Database& db, const std::string& agent, int year, const std::string& protocol,
                    db::RecordOutcome* outcome = nullptr);

}  // namespace tarvi::deeds
