/*
 * Each LOCALIDAD lookup opens its own recordset through ILOCALIDAD, and a table that cannot be
 * opened reads as not found. LocalityInUse instead seeks PADRON and MAESTRO by their locality
 * indexes.
 */
#include "registries/LocalityLookups.h"

#include "common/Format.h"
#include "common/LikePattern.h"
#include "db/Recordset.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace tarvi::registries {

using db::Recordset;
using db::Value;

namespace {

constexpr const char* kTable = "LOCALIDAD";
constexpr const char* kIndex = "ILOCALIDAD";

LocalityMatch rowMatch(const Recordset& rs) {
    return {static_cast<int>(rs.integer("LocCod")), rs.text("LocDes"),
            static_cast<int>(rs.integer("LocProv"))};
}

}  // namespace

bool PLOCALTRAE(Context& ctx, int& code) {
    // Starting from the passed value makes an empty or unopenable table yield that value plus 1;
    // otherwise the last row in index order gives the base, so 41 yields 42.
    std::int64_t next = code;
    Recordset rs(ctx.db, kTable, kIndex);
    if (rs.isOpen() && rs.moveLast())
        next = rs.integer("LocCod");
    // This is the 16-bit limit: a base of 32767 or more fails, so 32767 is the highest code handed
    // out.
    if (next >= std::numeric_limits<std::int16_t>::max())
        return false;
    code = static_cast<int>(next + 1);
    return true;
}

bool PPOSTALTRAE(Context& ctx, const std::string& postalCode, LocalityMatch& match) {
    Recordset rs(ctx.db, kTable, kIndex);
    if (!rs.isOpen())
        return false;
    const std::string wanted = Trim(postalCode);
    // The pattern keeps leading blanks, unlike the exact comparison, which trims both sides.
    const LikeContainsPattern pattern(TrimRight(postalCode));
    std::optional<LocalityMatch> exact;
    std::optional<LocalityMatch> contains;
    // Every row is read and each hit overwrites the previous one, so the last matching row in
    // index order is kept; an exact hit never counts as a contains hit.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const std::string stored = TrimRight(rs.text("LocPos"));
        // An empty postal code has no exact match: it takes every row, as the contains rule says.
        if (!wanted.empty() && Trim(stored) == wanted)
            exact = rowMatch(rs);
        else if (pattern.matches(stored))
            contains = rowMatch(rs);
    }
    if (exact) {
        match = *exact;
        return true;
    }
    if (contains) {
        match = *contains;
        return true;
    }
    return false;
}

bool PTRAEPOSTAL(Context& ctx, int locCod, std::string& postalCode) {
    Recordset rs(ctx.db, kTable, kIndex);
    if (!rs.isOpen() || !rs.seek("=", {Value{static_cast<std::int64_t>(locCod)}}))
        return false;
    // The stored text is returned untrimmed.
    postalCode = rs.text("LocPos");
    return true;
}

bool PCHEQUEACODPOS(Context& ctx, const std::string& postalCode) {
    Recordset rs(ctx.db, kTable, kIndex);
    if (!rs.isOpen())
        return false;
    const std::string wanted = Trim(postalCode);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (Trim(rs.text("LocPos")) == wanted)
            return true;
    return false;
}

LocalityUse LocalityInUse(Context& ctx, int locCod) {
    const std::vector<Value> key{Value{static_cast<std::int64_t>(locCod)}};
    {
        Recordset padron(ctx.db, "PADRON", "IPADRON2");
        if (padron.isOpen() && padron.seek("=", key))
            return LocalityUse::Padron;
        if (padron.readFailed())
            return LocalityUse::Unread;
    }
    Recordset maestro(ctx.db, "MAESTRO", "IMAESTRO2");
    if (maestro.isOpen() && maestro.seek("=", key))
        return LocalityUse::Maestro;
    return maestro.readFailed() ? LocalityUse::Unread : LocalityUse::None;
}

}  // namespace tarvi::registries
