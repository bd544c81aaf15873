// Read-only lookups on LOCALIDAD for the forms that handle localities and postal codes.
// The only writer of the table is the locality transaction.
#pragma once

#include "db/Context.h"

#include <string>

namespace tarvi::registries {

// PLOCALTRAE: the next locality code, the highest stored plus 1; on an empty table the value
// passed in plus 1. False (code unchanged) when no next 16-bit code exists.
bool PLOCALTRAE(Context& ctx, int& code);

struct LocalityMatch {
    int locCod = 0;
    std::string locDes;
    int locProv = 0;
};

// PPOSTALTRAE: the locality of a postal code. A locality whose postal code equals the one
// given (blanks around either ignored) wins; without one, the given text is looked for
// anywhere in the stored postal codes ("%" and "_" as wildcards), and of several matches the
// highest code wins. An empty postal code matches every row. Returns found; `match` is left
// as passed in when nothing matches.
bool PPOSTALTRAE(Context& ctx, const std::string& postalCode, LocalityMatch& match);

// PTRAEPOSTAL: the stored postal code of a locality code; left as passed in (false) when the
// code is not stored.
bool PTRAEPOSTAL(Context& ctx, int locCod, std::string& postalCode);

// PCHEQUEACODPOS: whether some stored locality (the one being edited included) holds the
// postal code, both sides compared without leading and trailing blanks.
bool PCHEQUEACODPOS(Context& ctx, const std::string& postalCode);

// Who still refers to a locality: a taxpayer is looked for first, then an agent.
// Unread: the file could not be read (busy or failed), so nothing is known and a deletion
// must not go on.
enum class LocalityUse { None, Padron, Maestro, Unread };
LocalityUse LocalityInUse(Context& ctx, int locCod);

}  // namespace tarvi::registries
