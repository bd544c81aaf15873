// The registries speak of their writes in the data layer's outcomes.
#pragma once

#include "db/Outcome.h"

namespace tarvi::registries {

using db::RecordOutcome;

}  // namespace tarvi::registries
