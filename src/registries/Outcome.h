// What a registry write really did, so a form never reports a write that did not happen.
#pragma once

namespace tarvi::registries {

enum class RecordOutcome {
    Done,       // written (or, for a read, found)
    NotFound,   // the key is not stored
    Duplicate,  // an insert met a key already stored; the stored row is unchanged
    Locked,     // another workstation holds the file or the row
    Failed,     // any other error of the data file
    NoAction,   // a mode the procedure does not know
};

}  // namespace tarvi::registries
