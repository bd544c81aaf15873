// What a procedure's write really did, so a form never reports a write that did not happen.
#pragma once

#include "db/Database.h"

namespace tarvi::db {

enum class [[nodiscard]] RecordOutcome {
    Done,       // written (or, for a read, found)
    NotFound,   // the key is not stored
    Duplicate,  // an insert met a key already stored; the stored row is unchanged
    Locked,     // another workstation holds the file or the row
    Failed,     // any other error of the data file
    NoAction,   // a mode or value the procedure does not take; nothing written
};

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

}  // namespace tarvi::db
