/*
 * Reads and writes PADRON rows through the IPADRON index, keyed by the taxpayer number.
 * PGRABAPADRON dispatches on its integer mode to one of four private handlers. Insert, update and
 * delete go through the db row helpers, while read opens its own recordset. PTRAEULTPADRON derives
 * the next number from the last row in key order, and PTRAECUITPADRON looks up a single row.
 * Inserts and updates both write through setHandled, so an update changes only those four fields.
 */
#include "registries/TaxpayerRecords.h"

#include "db/Recordset.h"
#include "db/RowWrite.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tarvi::registries {

using db::Recordset;
using db::Value;

namespace {

constexpr const char* kTable = "PADRON";
constexpr const char* kIndex = "IPADRON";

// Seeks an exact match of the number on IPADRON; the recordset is left on that row when it is
// found.
bool find(Recordset& rs, int number) {
    return rs.seek("=", {Value{static_cast<std::int64_t>(number)}});
}

// The fields the system handles; the address fields keep what the row holds.
void setHandled(Recordset& rs, const TaxpayerRecord& t) {
    db::PadronMap().writeOnly(t, rs, {"MaeAgente", "PadronCuitCont", "PadronNomCont", "PadronTipo"});
}

std::vector<Value> key(int number) { return {Value{static_cast<std::int64_t>(number)}}; }

RecordOutcome insertTaxpayer(Context& ctx, const TaxpayerRecord& t) {
    // A row the system creates has empty address fields.
    TaxpayerRecord row;
    row.padronNro = t.padronNro;
    return db::InsertRow(ctx, kTable, kIndex, [&](Recordset& rs) {
        // The order matters. The default record is written first and the handled fields second;
        // the reverse order would blank the handled fields again.
        db::PadronMap().write(row, rs);
        setHandled(rs, t);
    });
}

RecordOutcome updateTaxpayer(Context& ctx, const TaxpayerRecord& t) {
    // Only the four handled fields are written. The key only locates the row and is not rewritten,
    // so the number of a stored taxpayer cannot change here.
    return db::UpdateRow(ctx, kTable, kIndex, key(t.padronNro), [&](Recordset& rs) { setHandled(rs, t); });
}

RecordOutcome deleteTaxpayer(Context& ctx, const TaxpayerRecord& t) {
    return db::DeleteRow(ctx, kTable, kIndex, key(t.padronNro));
}

RecordOutcome readTaxpayer(Context& ctx, TaxpayerRecord& t) {
    Recordset rs(ctx.db, kTable, kIndex);
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    // On NotFound `t` is left as the caller passed it; only a found row replaces it whole.
    if (!find(rs, t.padronNro))
        return RecordOutcome::NotFound;
    t = db::PadronMap().read(rs);
    return RecordOutcome::Done;
}

}  // namespace

std::string TaxpayerIdTypeText(int type) {
    switch (type) {
    case kIdCuit: return "CUIT";
    case kIdCuil: return "CUIL";
    case kIdCdi: return "CDI";
    default: return {};
    }
}

RecordOutcome PGRABAPADRON(Context& ctx, int mode, TaxpayerRecord& taxpayer) {
    switch (mode) {
    case static_cast<int>(TaxpayerMode::Insert): return insertTaxpayer(ctx, taxpayer);
    case static_cast<int>(TaxpayerMode::Update): return updateTaxpayer(ctx, taxpayer);
    case static_cast<int>(TaxpayerMode::Delete): return deleteTaxpayer(ctx, taxpayer);
    case static_cast<int>(TaxpayerMode::Read): return readTaxpayer(ctx, taxpayer);
    // A mode outside Insert (1) to Read (4) touches nothing.
    default: return RecordOutcome::NoAction;
    }
}

bool PTRAEULTPADRON(Context& ctx, int& next) {
    // The last row in key order holds the highest number.
    std::int64_t highest = 0;
    Recordset rs(ctx.db, kTable, kIndex);
    // An empty table, or one that fails to open, leaves highest at 0, so the first number is 1. A
    // negative stored number also counts as 0.
    if (rs.isOpen() && rs.moveLast())
        highest = std::max<std::int64_t>(0, rs.integer("PadronNro"));
    // Numbers are kept within the 16-bit signed range. With 41 the highest, next becomes 42; with
    // 32767 taken, false is returned and `next` keeps the value passed in.
    if (highest >= std::numeric_limits<std::int16_t>::max())
        return false;
    next = static_cast<int>(highest + 1);
    return true;
}

bool PTRAECUITPADRON(Context& ctx, int padronNro, TaxId& cuit, std::string& name) {
    Recordset rs(ctx.db, kTable, kIndex);
    // A table that cannot be opened is treated like an absent number: false, with both outputs
    // untouched.
    if (!rs.isOpen() || !find(rs, padronNro))
        return false;
    const TaxpayerRecord row = db::PadronMap().read(rs);
    cuit = row.padronCuitCont;
    name = row.padronNomCont;
    return true;
}

}  // namespace tarvi::registries
