// The save of an entry panel: the operation line and the confirmation of the parcel groups it
// took, written together.
#pragma once

#include "operations/OperationLines.h"

#include <vector>

namespace tarvi::operations {

// Stores the line (PGRABADETALLE) and confirms the parcel groups of the deed it took
// (PGRABAINMUE mode 1, the new line as their owner) in one transaction: both or neither. A
// refused or failed confirmation, or a commit another workstation keeps from ending, rolls the
// line back too: Locked when another workstation holds the file, else Failed; `number` is 0
// then. Shows no message.
LineWritten StoreOperation(Context& ctx, const NewOperationLine& line, const std::vector<int>& takenGroups);

}  // namespace tarvi::operations
