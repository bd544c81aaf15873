/*
 * Reads and writes a deed's parcel groups (PERPADRON) and their parcels (PERPADRON1) through keyed
 * recordsets. A group's key is its number followed by the deed's key values, and a parcel's key
 * adds its line number. SeekExact places the cursor only on a row with exactly that key. Each
 * writing procedure opens its own transaction and checks the deed's footing for an open statement
 * before touching a row. It then works through ReadWrite recordsets and ends with CommitOutcome,
 * so any early return leaves the transaction uncommitted. LoadParcels and ReadParcel only read.
 */
#include "operations/Parcels.h"

#include "common/Format.h"
#include "db/DeedKeyFields.h"
#include "db/ParcelRecords.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "deeds/DeedFooting.h"
#include "statements/KeyValues.h"

#include <algorithm>

namespace tarvi::operations {
namespace {

using db::RecordOutcome;
using db::Recordset;
using db::Value;
using statements::DeedValues;
using statements::Trimmed;

// The deed-key indexes: a deed's groups and parcels without walking the whole table.
constexpr const char* kGroupsByDeed = "IPERPADRON2";

// The group number comes first, so a seek on this key walks one group of one deed.
std::vector<Value> GroupKey(int group, const DeedKey& d) { return statements::NumberAndDeedValues(group, d); }

// The parcel key is the group key with the line appended: the full key of one PERPADRON1 row.
std::vector<Value> LineKey(int group, const DeedKey& d, int line) {
    std::vector<Value> key = statements::NumberAndDeedValues(group, d);
    key.emplace_back(std::int64_t{line});
    return key;
}

// Positions on the row of exactly this key.
bool SeekExact(Recordset& rs, const std::vector<Value>& key) {
    // A successful seek alone is not taken as a match. The row under the cursor must also carry
    // the key.
    return rs.seek("=", key) && !rs.eof() && rs.keyMatches(key);
}

// Touches only value columns, so a rewritten parcel keeps its group, deed and line. The letter and
// type are stored with trailing blanks trimmed.
void PutValues(const ParcelValues& v, db::Perpadron1Record& r) {
    r.pPadCert = v.cert;
    r.pPadFecReg = v.fecReg;
    r.pPadPadLet = TrimRight(v.padLet);
    r.pPadPadReg = v.padReg;
    r.pPadPadPad = v.padPad;
    r.pPadPadPH = v.padPH;
    r.pPadTInmue = TrimRight(v.tInmue);
    r.pPadVir = v.vir;
    r.pPadValFis = v.valFis;
    r.pPadPrecCon = v.precCon;
    r.pPadParteInd = v.parteInd;
    r.pPadImporte = v.importe;
}

// The reverse of PutValues, trimming the same two text fields as they are read.
ParcelValues ValuesOf(const db::Perpadron1Record& r) {
    ParcelValues v;
    v.cert = r.pPadCert;
    v.fecReg = r.pPadFecReg;
    v.padLet = TrimRight(r.pPadPadLet);
    v.padReg = r.pPadPadReg;
    v.padPad = r.pPadPadPad;
    v.padPH = r.pPadPadPH;
    v.tInmue = TrimRight(r.pPadTInmue);
    v.vir = r.pPadVir;
    v.valFis = r.pPadValFis;
    v.precCon = r.pPadPrecCon;
    v.parteInd = r.pPadParteInd;
    v.importe = r.pPadImporte;
    return v;
}

// The deed's highest group number over every code; -1 when the table cannot be read.
int HighestGroup(db::Database& database, const DeedKey& d) {
    // A separate read-only recordset on the deed index, so the caller's ReadWrite group recordset
    // keeps its position.
    Recordset rs(database, "PERPADRON", kGroupsByDeed);
    if (!rs.isOpen())
        return -1;
    const std::vector<Value> key = DeedValues(d);
    // Starts at 0, so a deed without groups gets group 1.
    int highest = 0;
    // Counts every group of the deed, whatever its code, so group numbers stay unique across the
    // deed.
    for (bool more = rs.seek("=", key); more && !rs.eof() && rs.keyMatches(key); more = rs.moveNext())
        highest = std::max(highest, static_cast<int>(rs.integer("PPadNro")));
    return highest;
}

// The group's highest parcel number (parcels numbered below 1 are not counted).
int HighestLine(Recordset& parcels, int group, const DeedKey& d) {
    const std::vector<Value> key = GroupKey(group, d);
    int highest = 0;
    for (bool more = parcels.seek("=", key); more && !parcels.eof() && parcels.keyMatches(key);
         more = parcels.moveNext())
        highest = std::max(highest, static_cast<int>(parcels.integer("PPadLin")));
    return highest;
}

// Deletes the parcels of one group (the current transaction holds the file).
db::WriteResult DeleteGroupParcels(Recordset& parcels, int group, const DeedKey& d) {
    const std::vector<Value> key = GroupKey(group, d);
    for (bool more = parcels.seek("=", key); more && !parcels.eof() && parcels.keyMatches(key);
         more = parcels.moveNext()) {
        // Stops at the first removal that fails. The rows after it stay, and the caller returns
        // without committing.
        if (const db::WriteResult r = parcels.remove(); r != db::WriteResult::Done)
            return r;
    }
    return db::WriteResult::Done;
}

}  // namespace

ParcelWritten PGRABADATOSPADRON(Context& ctx, const DeedKey& deedIn, int group, int line,
                                const ParcelValues& values, int operaNro) {
    // Keys are trimmed before use, so padded deed fields seek the stored rows.
    const DeedKey deed = Trimmed(deedIn);
    ParcelWritten out;
    out.group = group;
    out.line = line;

    // Immediate: the highest numbers are read and the new rows inserted without another
    // workstation drawing the same numbers in between.
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = db::OutcomeOf(tx.beginFailure());
        return out;
    }
    // A deed whose statement is not open gives that outcome, with nothing read or written.
    if (const RecordOutcome open = deeds::CheckDeedFooting(ctx.db, deed, statements::kNeedOpenStatement).outcome(); open != RecordOutcome::Done) {
        out.outcome = open;
        return out;
    }
    const auto& groupMap = db::PerpadronMap();
    const auto& lineMap = db::Perpadron1Map();
    Recordset groups(ctx.db, groupMap.table(), groupMap.keyIndex(), Recordset::Mode::ReadWrite);
    Recordset parcels(ctx.db, lineMap.table(), lineMap.keyIndex(), Recordset::Mode::ReadWrite);
    // The outcome is still its default, Failed.
    if (!groups.isOpen() || !parcels.isOpen())
        return out;

    // A rewrite needs both the group and the line to be stored. The values passed for a new group
    // are not used here.
    if (line >= 1) {
        // A rewrite: the parcel must be stored; it never creates a group.
        if (!SeekExact(parcels, LineKey(group, deed, line))) {
            out.outcome = RecordOutcome::NotFound;
            return out;
        }
        // The row is locked before it is read, so the values written back are not from a copy that
        // another workstation changed meanwhile.
        if (const db::WriteResult locked = db::LockForEdit(parcels); locked != db::WriteResult::Done) {
            out.outcome = db::OutcomeOf(locked);
            return out;
        }
        db::Perpadron1Record r = lineMap.read(parcels);
        PutValues(values, r);
        // The key columns are left out of the list, so only the values are written over.
        lineMap.writeOnly(r, parcels, {"PPadCert", "PPadFecReg", "PPadImporte", "PPadPadLet", "PPadPadPad",
                                       "PPadPadPH", "PPadPadReg", "PPadParteInd", "PPadPrecCon", "PPadValFis",
                                       "PPadVir", "PPadTInmue"});
        if (const db::WriteResult w = parcels.update(); w != db::WriteResult::Done) {
            out.outcome = db::OutcomeOf(w);
            return out;
        }
        // The group and line passed in are reported unchanged.
        out.outcome = db::CommitOutcome(tx);
        return out;
    }

    // The group named is not stored for this deed, so one is created. The number passed is not
    // used for it.
    if (!SeekExact(groups, GroupKey(group, deed))) {
        const int highest = HighestGroup(ctx.db, deed);
        // The deed's groups could not be read, and the outcome stays Failed.
        if (highest < 0)
            return out;
        db::PerpadronRecord g;
        // Example: a deed with groups 1, 2 and 5 gets group 6, even if group 3 was asked for.
        g.pPadNro = highest + 1;
        db::SetDeedKey(g, deed);
        g.pPadOperaNro = operaNro;
        db::WriteResult w = groups.addNew();
        if (w == db::WriteResult::Done) {
            groupMap.writeOnly(g, groups, {"PPadNro", "MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno",
                                           "PCabEsBis", "PCabEsSec", "PPadOperaNro"});
            w = groups.update();
        }
        if (w != db::WriteResult::Done) {
            out.outcome = db::OutcomeOf(w);
            return out;
        }
        // The new parcel goes into the group just created.
        group = g.pPadNro;
        out.groupCreated = true;
    }

    db::Perpadron1Record r;
    r.pPadNro = group;
    db::SetDeedKey(r, deed);
    // Example: a group with parcels 1 and 3 gets parcel 4.
    r.pPadLin = HighestLine(parcels, group, deed) + 1;
    PutValues(values, r);
    db::WriteResult w = parcels.addNew();
    if (w == db::WriteResult::Done) {
        // A new row gets every column, the key columns included, unlike the rewrite's partial
        // write.
        lineMap.write(r, parcels);
        w = parcels.update();
    }
    if (w != db::WriteResult::Done) {
        out.outcome = db::OutcomeOf(w);
        // Nothing is committed, so no group was created either.
        out.groupCreated = false;
        return out;
    }
    if (const RecordOutcome committed = db::CommitOutcome(tx); committed != RecordOutcome::Done) {
        out.outcome = committed;
        out.groupCreated = false;
        return out;
    }
    out.outcome = RecordOutcome::Done;
    // A new group's number and the new line number are reported only after the commit succeeds.
    out.group = group;
    out.line = r.pPadLin;
    return out;
}

GroupsWritten PGRABAINMUE(Context& ctx, const DeedKey& deedIn, int operaNro, const std::vector<GroupTotal>& groups,
                          int mode, int lineNumber) {
    const DeedKey deed = Trimmed(deedIn);
    GroupsWritten out;
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = db::OutcomeOf(tx.beginFailure());
        return out;
    }
    if (const RecordOutcome open = deeds::CheckDeedFooting(ctx.db, deed, statements::kNeedOpenStatement).outcome(); open != RecordOutcome::Done) {
        out.outcome = open;
        return out;
    }
    const auto& map = db::PerpadronMap();
    Recordset rs(ctx.db, map.table(), map.keyIndex(), Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return out;
    // Each group named in the list is handled on its own row. A failure part way returns without
    // committing, so the groups already written are not kept.
    for (const GroupTotal& g : groups) {
        if (!SeekExact(rs, GroupKey(g.group, deed)))
            continue;  // removed meanwhile: nothing to store on it
        if (const db::WriteResult locked = db::LockForEdit(rs); locked != db::WriteResult::Done) {
            out.outcome = db::OutcomeOf(locked);
            return out;
        }
        db::PerpadronRecord r = map.read(rs);
        // Mode 0 writes the code and the total. Any other mode writes the confirmation and the
        // owning line, and leaves the code and total as they are.
        if (mode == 0) {
            r.pPadOperaNro = operaNro;
            r.pPadTotal = g.total;
            map.writeOnly(r, rs, {"PPadOperaNro", "PPadTotal"});
        } else {
            // Confirmation is the single character "S", which LoadParcels compares against.
            r.pPadConfir.assign(1, 'S');
            r.pPadDetNro = lineNumber;
            map.writeOnly(r, rs, {"PPadConfir", "PPadDetNro"});
        }
        if (const db::WriteResult w = rs.update(); w != db::WriteResult::Done) {
            out.outcome = db::OutcomeOf(w);
            return out;
        }
        ++out.written;
    }
    if (const RecordOutcome committed = db::CommitOutcome(tx); committed != RecordOutcome::Done) {
        out.outcome = committed;
        // The writes were not kept, so none is counted.
        out.written = 0;
        return out;
    }
    out.outcome = RecordOutcome::Done;
    return out;
}

GroupsWritten PELIMINAINMUE(Context& ctx, const DeedKey& deedIn, const std::vector<int>& groupNumbers) {
    const DeedKey deed = Trimmed(deedIn);
    GroupsWritten out;
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = db::OutcomeOf(tx.beginFailure());
        return out;
    }
    if (const RecordOutcome open = deeds::CheckDeedFooting(ctx.db, deed, statements::kNeedOpenStatement).outcome(); open != RecordOutcome::Done) {
        out.outcome = open;
        return out;
    }
    Recordset groups(ctx.db, "PERPADRON", "IPERPADRON", Recordset::Mode::ReadWrite);
    Recordset parcels(ctx.db, "PERPADRON1", "IPERPADRON11", Recordset::Mode::ReadWrite);
    if (!groups.isOpen() || !parcels.isOpen())
        return out;
    for (int group : groupNumbers) {
        if (!SeekExact(groups, GroupKey(group, deed)))
            continue;
        // The group's parcels are removed before the group row itself.
        db::WriteResult w = DeleteGroupParcels(parcels, group, deed);
        if (w == db::WriteResult::Done && SeekExact(groups, GroupKey(group, deed)))
            w = groups.remove();
        // The first failure ends the loop without committing, so the groups deleted before it are
        // not kept.
        if (w != db::WriteResult::Done) {
            out.outcome = db::OutcomeOf(w);
            return out;
        }
        ++out.written;
    }
    if (const RecordOutcome committed = db::CommitOutcome(tx); committed != RecordOutcome::Done) {
        out.outcome = committed;
        out.written = 0;
        return out;
    }
    out.outcome = RecordOutcome::Done;
    return out;
}

// The line is removed by its full key. The other lines keep their numbers, so the group's
// numbering can have gaps.
RecordOutcome PELIMINALINEAINMUE(Context& ctx, const DeedKey& deedIn, int group, int line) {
    const DeedKey deed = Trimmed(deedIn);
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return db::OutcomeOf(tx.beginFailure());
    if (const RecordOutcome open = deeds::CheckDeedFooting(ctx.db, deed, statements::kNeedOpenStatement).outcome(); open != RecordOutcome::Done)
        return open;
    Recordset parcels(ctx.db, "PERPADRON1", "IPERPADRON11", Recordset::Mode::ReadWrite);
    if (!parcels.isOpen())
        return RecordOutcome::Failed;
    if (!SeekExact(parcels, LineKey(group, deed, line)))
        return RecordOutcome::NotFound;
    if (const db::WriteResult w = parcels.remove(); w != db::WriteResult::Done)
        return db::OutcomeOf(w);
    return db::CommitOutcome(tx);
}

ParcelList LoadParcels(Context& ctx, const DeedKey& deedIn, int operaNro, bool unconfirmedOnly, int ownerLine) {
    const DeedKey deed = Trimmed(deedIn);
    ParcelList out;
    Recordset groups(ctx.db, "PERPADRON", kGroupsByDeed);
    Recordset parcels(ctx.db, "PERPADRON1", "IPERPADRON11");
    // A walk cut short by an error would pass for the whole list, count and total.
    const auto unread = [&](const Recordset& rs) {
        ParcelList failed;
        failed.outcome = db::ReadFailureOutcome(rs);
        failed.fault = db::FirstReadFault({&rs});
        ctx.db.releaseReadLocks();
        return failed;
    };
    // Each recordset is checked right after opening, before any walk.
    if (db::ReadFailedOn(groups))
        return unread(groups);
    if (db::ReadFailedOn(parcels))
        return unread(parcels);
    const auto& groupMap = db::PerpadronMap();
    const auto& lineMap = db::Perpadron1Map();
    // Each group's parcels are read while the walk over the deed's groups is still pending, so
    // the whole list comes from one read of the file.
    struct Block {
        GroupTotal sum;
        std::vector<ParcelRow> rows;
    };
    std::vector<Block> blocks;
    const std::vector<Value> deedKey = DeedValues(deed);
    // Walks the deed's groups on the deed index, reading each group's parcels during the walk.
    for (bool more = groups.seek("=", deedKey); more && !groups.eof() && groups.keyMatches(deedKey);
         more = groups.moveNext()) {
        const db::PerpadronRecord g = groupMap.read(groups);
        // Example: with unconfirmedOnly set, a group of the right code already marked "S" is
        // passed over, and so are its parcels.
        if (g.pPadOperaNro != operaNro)
            continue;
        if (unconfirmedOnly && TrimRight(g.pPadConfir) == "S")
            continue;
        if (ownerLine > 0 && g.pPadDetNro != 0 && g.pPadDetNro != ownerLine)
            continue;  // another line's parcels
        // The group is listed even when the inner walk finds no parcels, with a total of 0.
        Block block{{g.pPadNro, Money{}}, {}};
        const std::vector<Value> key = GroupKey(g.pPadNro, deed);
        for (bool next = parcels.seek("=", key); next && !parcels.eof() && parcels.keyMatches(key);
             next = parcels.moveNext()) {
            const db::Perpadron1Record p = lineMap.read(parcels);
            ParcelRow row;
            row.deed = deed;
            row.group = g.pPadNro;
            row.line = p.pPadLin;
            row.values = ValuesOf(p);
            row.operaNro = g.pPadOperaNro;
            // The sum uses the stored PPadImporte, not a value worked out again.
            block.sum.total += p.pPadImporte;
            block.rows.push_back(std::move(row));
        }
        // A failed parcel walk returns, so a partial list never passes for a complete one.
        if (db::ReadFailedOn(parcels))
            return unread(parcels);
        blocks.push_back(std::move(block));
    }
    if (db::ReadFailedOn(groups))
        return unread(groups);
    // Groups are put in number order here, because the deed index gives no group order that can be
    // relied on.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.sum.group < b.sum.group; });
    for (Block& b : blocks) {
        // The list's total is the sum of the group sums, with each group's rows kept in their
        // index order.
        out.total += b.sum.total;
        out.groups.push_back(b.sum);
        for (ParcelRow& r : b.rows)
            out.rows.push_back(std::move(r));
    }
    // A form keeps these recordsets no longer: let other workstations commit.
    ctx.db.releaseReadLocks();
    out.outcome = RecordOutcome::Done;
    return out;
}

// Reads without a transaction and without locking for edit.
RecordOutcome ReadParcel(Context& ctx, const DeedKey& deedIn, int group, int line, ParcelValues& out) {
    const DeedKey deed = Trimmed(deedIn);
    Recordset parcels(ctx.db, "PERPADRON1", "IPERPADRON11");
    if (!parcels.isOpen())
        return RecordOutcome::Failed;
    if (!SeekExact(parcels, LineKey(group, deed, line)))
        return RecordOutcome::NotFound;
    // Only a found row overwrites `out`.
    out = ValuesOf(db::Perpadron1Map().read(parcels));
    return RecordOutcome::Done;
}

}  // namespace tarvi::operations
