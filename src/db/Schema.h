// The tables, fields and indexes of the data file.
#pragma once

#include "db/Database.h"

namespace tarvi::db {

// Creates every table in the shape the data file ships in (before the start-up upgrade adds
// its fields, indexes and tables). Used when a new data file is made.
bool CreateShippedSchema(Database& db);

}  // namespace tarvi::db
