// The first half of a submission file run: every line of one statement built from its rows
// and staged in ARCHIVO, all in one transaction, so that two workstations never mix their
// lines and ARCHIVO always holds one whole run.
#pragma once

#include "common/Keys.h"
#include "common/Money.h"
#include "db/Context.h"
#include "db/FileRecords.h"

#include <string>
#include <vector>

namespace tarvi::presentation {

struct StagedFile {
    enum class Status {
        Staged,   // ARCHIVO holds the run's lines; `lines` are those rows in their order
        Refused,  // a field cannot be written, or a deed was never saved; ARCHIVO is as it was
        Failed,   // the data file failed; ARCHIVO is as it was
        Busy,     // another workstation held the file past the wait; ARCHIVO is as it was
    };
    Status status = Status::Failed;
    std::vector<db::ArchivoRecord> lines;
    std::string message;  // for a person, when not staged (Busy: db::DataFileBusyMessage())
};

// Recomputes and stores the statement's totals, builds the lines in the file's order (1 to 5;
// per deed 6, 7 when the taxpayer is stored, per operation its 8 followed by every parcel group
// of the deed with its parcels, then one 9 per operation), empties ARCHIVO whatever it holds,
// stages them, reads them back in IARCHIVO order and commits: one state of the file in every
// line. A deed never saved is no line of the file, as it is none of the totals; nothing is
// written (the totals neither) when a field is refused or such a deed has stored lines.
StagedFile StageSubmissionLines(Context& ctx, const StatementKey& key, Money amountToDeposit);

}  // namespace tarvi::presentation
