// What a deed header's fields tell of its life.
#pragma once

#include "db/NeverSavedDeed.h"

namespace tarvi::deeds {

// The header that "Agregar" inserted and no save or annulment stamped since (db/NeverSavedDeed.h).
using db::NeverSaved;

}  // namespace tarvi::deeds
