// A report or lookup that reads several tables under one read lock must tell a table it could
// not read from a row that is not stored: the first recordset that could not be opened, or
// whose reading stopped on an error, ends the job without output and is told through Dialogs.
#pragma once

#include "common/Dialogs.h"
#include "db/Outcome.h"
#include "db/Recordset.h"

#include <initializer_list>
#include <string>

namespace tarvi::db {

// What went wrong with the first recordset that is not open or met an error, in words for a
// person (the engine's own go to the log); empty when none.
std::string FirstReadFault(std::initializer_list<const Recordset*> recordsets);

// Whether `rs` could not give what it was last asked: it is not open, or its last seek or move
// stopped on an error (then eof() and noMatch() say nothing about the rows).
inline bool ReadFailedOn(const Recordset& rs) { return !rs.isOpen() || rs.readFailed(); }

// What a read that ReadFailedOn tells of comes to: Locked when another workstation held the
// file past the busy wait (the same step can be tried again), Failed otherwise.
inline RecordOutcome ReadFailureOutcome(const Recordset& rs) {
    return rs.isOpen() && rs.readFailure() == WriteResult::Locked ? RecordOutcome::Locked : RecordOutcome::Failed;
}

// The data-file error box for a job or form that ended without output on `fault`
// (FirstReadFault's, of a read on `db`): the failure is then told, not said again program-wide,
// nor again by this box while the same failed read is under way. A damaged file is said as such,
// with how to put the backup back: reading it again reads the same page.
void ShowReadFault(Database& db, Dialogs& dialogs, const std::string& fault);

// What a person is told of the failed read under way on `db` (the first since the program last
// went idle), after `consequence` (what did not happen; empty for nothing): a damaged file, that
// it is damaged and how to put the backup back; a file another workstation held, to try again;
// any other failure, to try again and check the data folder.
std::string ReadFailureText(Database& db, const std::string& consequence);

// Says ReadFailureText in a box; the failure is then told, not said again program-wide, nor again
// here or by ShowReadFault while the same failed read is under way.
void TellReadFailure(Database& db, Dialogs& dialogs, const std::string& consequence);

// Whether a step that ended `outcome` stopped on a failed read of `db`: it ended Locked or
// Failed while a read had failed (then its failure is the read's, not the write's).
inline bool StoppedOnFailedRead(const Database& db, RecordOutcome outcome) {
    return (outcome == RecordOutcome::Locked || outcome == RecordOutcome::Failed) && db.readFailed();
}

// A step that StoppedOnFailedRead: says it as TellReadFailure does and answers true. False, with
// nothing said, otherwise.
bool TellIfReadFailed(Database& db, Dialogs& dialogs, RecordOutcome outcome, const std::string& consequence);

}  // namespace tarvi::db
