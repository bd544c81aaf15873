// The next-number read shared by the numbering procedure and the header insert, on the
// caller's connection (inside its transaction when it holds one).
#pragma once

#include "db/Database.h"

#include <string>

namespace tarvi::deeds {

// The next deed number of the agent in the protocol and year; `ok` false when a table is missing.
long NextDeedNumber(db::Database& db, const std::string& agent, int year, const std::string& protocol,
                    bool* ok = nullptr);

}  // namespace tarvi::deeds
