// The parcels of a deed's real-estate operations: parcel groups (PERPADRON, one per operation
// entry, numbered within the deed) and their parcels (PERPADRON1, numbered within the group).
// These procedures own the rows; each runs under one transaction, shows no message and says
// what it really did. None of them changes a deed whose statement is marked presented: they
// give Presented and write nothing.
//
// PPadConfir "S" marks a group that belongs to a stored operation line: the parcel list of a
// new entry never lists, totals or cancels such a group.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"
#include "db/Outcome.h"

#include <string>
#include <vector>

namespace tarvi::operations {

// The values of one parcel as the parcel line editor hands them over.
struct ParcelValues {
    int cert = 0;            // PPadCert
    Date fecReg;             // PPadFecReg
    std::string padLet;      // PPadPadLet "A".."P"
    int padReg = 0;          // PPadPadReg
    int padPad = 0;          // PPadPadPad
    int padPH = 0;           // PPadPadPH
    std::string tInmue;      // PPadTInmue "R" or "U"
    Money vir;               // PPadVIR
    Money valFis;            // PPadValFis
    Money precCon;           // PPadPrecCon
    Money parteInd;          // PPadParteInd
    Money importe;           // PPadImporte
};

struct ParcelWritten {
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    int group = 0;             // the group written to (as passed unless a group was created)
    int line = 0;              // the parcel written (a new one's number)
    bool groupCreated = false;
};

// Writes one parcel. `line` below 1 adds a new parcel numbered after the group's highest;
// when `group` names no group of the deed, a group numbered after the deed's highest (over
// every code) is created first, with `operaNro`, in the same transaction. `line` of 1 or more
// rewrites that parcel of that group: NotFound (and nothing written, no group created) when it
// is not stored. Numbers freed by deletions are not reused.
ParcelWritten PGRABADATOSPADRON(Context& ctx, const DeedKey& deed, int group, int line,
                                const ParcelValues& values, int operaNro);

struct GroupTotal {
    int group = 0;
    Money total;
};

struct GroupsWritten {
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    int written = 0;  // groups found and written; a group removed meanwhile is passed over
};

// Mode 0: each named group of the deed gets PPadOperaNro = operaNro and PPadTotal = its total.
// Any other mode: each named group gets PPadConfir "S" and, as its owner, PPadDetNro = the
// stored line `lineNumber` (totals not used). One transaction; inside a caller's transaction it
// is part of that one.
GroupsWritten PGRABAINMUE(Context& ctx, const DeedKey& deed, int operaNro,
                          const std::vector<GroupTotal>& groups, int mode, int lineNumber = 0);

// Deletes the named groups of the deed with their parcels, in one transaction. `written`
// counts the groups deleted.
GroupsWritten PELIMINAINMUE(Context& ctx, const DeedKey& deed, const std::vector<int>& groups);

// Deletes one parcel; its group and the other parcels' numbers stay. NotFound when absent.
db::RecordOutcome PELIMINALINEAINMUE(Context& ctx, const DeedKey& deed, int group, int line);

// One parcel row as the parcel lists show it.
struct ParcelRow {
    DeedKey deed;
    int group = 0;
    int line = 0;
    ParcelValues values;
    int operaNro = 0;  // the group's
};

struct ParcelList {
    db::RecordOutcome outcome = db::RecordOutcome::Failed;
    std::vector<ParcelRow> rows;     // by group, then parcel
    std::vector<GroupTotal> groups;  // each listed group with the sum of its parcels
    Money total;                     // every listed parcel, four decimals kept
    std::string fault;               // why the groups or parcels could not be read
};

// The parcels of the deed's groups with code `operaNro`. `unconfirmedOnly`: only groups whose
// PPadConfir is not "S" (the operation being entered); otherwise every group of the code.
// `ownerLine` above 0 keeps, of those, the groups that stored line owns and the groups no line
// owns (stored before a group recorded its line): two lines of one code each show their own.
// A group without parcels is listed in `groups` with a total of 0. A read that fails gives
// Locked (another workstation holds the file) or Failed, with no rows and `fault` saying why:
// never part of the list.
ParcelList LoadParcels(Context& ctx, const DeedKey& deed, int operaNro, bool unconfirmedOnly, int ownerLine = 0);

// Reads one parcel by its full key. NotFound leaves `out` untouched.
db::RecordOutcome ReadParcel(Context& ctx, const DeedKey& deed, int group, int line, ParcelValues& out);

}  // namespace tarvi::operations
