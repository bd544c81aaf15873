// PINICIO: the version row and the schema upgrade run at every start.
#pragma once

#include "db/Context.h"

namespace tarvi {

inline constexpr int kSystemNumber = 12;
inline constexpr const char* kSystemVersionText = "Aplicativo TARVI - Versión 1.12";

// Writes this build's SISTEMA row (dated `today`) and brings an older file to the current
// schema. A step that fails is reported on standard error and the others still run. Opening the
// data file (db::OpenDataFile) runs it.
void PINICIO(db::Database& db, const Date& today);
void PINICIO(Context& ctx);

// The current version row: the last row with SistemaNro > 0 in key order.
struct SystemVersion {
    bool found = false;
    int number = 0;
    Money version;
    Date updated;
    std::string description;
    std::string readError;  // not empty when SISTEMA could not be read: the rest says nothing then
};
SystemVersion ReadSystemVersion(db::Database& db);

}  // namespace tarvi
