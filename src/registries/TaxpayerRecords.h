// The taxpayer procedures of PADRON: PGRABAPADRON (the only writer), PTRAEULTPADRON (number of
// a new taxpayer) and PTRAECUITPADRON (id number and name of a taxpayer number).
#pragma once

#include "common/TaxId.h"
#include "db/RegistryRecords.h"
#include "db/Context.h"
#include "registries/Outcome.h"

#include <string>

namespace tarvi::registries {

// TaxpayerIdType: 1 CUIT, 2 CUIL, 3 CDI.
inline constexpr int kIdCuit = 1;
inline constexpr int kIdCuil = 2;
inline constexpr int kIdCdi = 3;
// Its text; empty for 0 and unknown codes.
std::string TaxpayerIdTypeText(int type);

// A taxpayer: the PADRON record. The system handles five fields; the address fields are
// never written: an inserted row leaves them empty, an update keeps them.
using TaxpayerRecord = db::PadronRecord;

enum class TaxpayerMode { Insert = 1, Update = 2, Delete = 3, Read = 4 };

// Insert: Done, Duplicate (stored row unchanged), Locked, Failed.
// Update and Delete: Done, NotFound, Locked, Failed. Nothing checks deeds that refer to a
// deleted taxpayer; they keep the name and number copied into them.
// Read: Done (the record filled) or NotFound (left as passed in). Other modes: NoAction.
RecordOutcome PGRABAPADRON(Context& ctx, int mode, TaxpayerRecord& taxpayer);

// The highest positive number stored plus 1 (1 on an empty table); gaps are not reused and
// the number is not reserved. False when 32767 is taken and no next number exists.
bool PTRAEULTPADRON(Context& ctx, int& next);

// When the number is stored: its identification number and name (as stored); otherwise both
// are left as passed in and the result is false.
bool PTRAECUITPADRON(Context& ctx, int padronNro, TaxId& cuit, std::string& name);

}  // namespace tarvi::registries
