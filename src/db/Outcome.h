// What a procedure's write really did, so a form never reports a write that did not happen.
#pragma once

#include "db/Database.h"

#include <string>

namespace tarvi::db {

enum class [[nodiscard]] RecordOutcome {
    Done,       // written (or, for a read, found)
    NotFound,   // the key is not stored
    Duplicate,  // an insert met a key already stored; the stored row is unchanged
    Locked,     // another workstation holds the file or the row
    Failed,     // any other error of the data file
    NoAction,   // a mode or value the procedure does not take; nothing written
    Changed,    // another workstation changed or removed the row since it was read; nothing written
    Presented,  // the statement is marked presented: its deeds are closed; nothing written
};

// What a person is told when a change to a presented statement's deeds was refused.
inline constexpr const char* kMsgStatementPresented = "Declaración Jurada Presentada. No puede Modificar!";

// What a person is told when a row changed since the form read it ("PERCABE fue modificada.").
inline std::string ChangedMeanwhileText(const std::string& table) { return table + " fue modificada."; }

inline RecordOutcome OutcomeOf(WriteResult result) {
    switch (result) {
    case WriteResult::Done: return RecordOutcome::Done;
    case WriteResult::Duplicate: return RecordOutcome::Duplicate;
    case WriteResult::Locked: return RecordOutcome::Locked;
    case WriteResult::NoCurrentRecord: return RecordOutcome::NotFound;
    case WriteResult::Failed: return RecordOutcome::Failed;
    }
    return RecordOutcome::Failed;
}

// Commits the guard: Done, Locked when another workstation kept the file busy past the wait,
// Failed otherwise (rolled back in both cases).
inline RecordOutcome CommitOutcome(Transaction& tx) {
    return tx.commit() ? RecordOutcome::Done : OutcomeOf(tx.commitFailure());
}

}  // namespace tarvi::db
