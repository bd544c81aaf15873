// The save of an entry panel: the operation line, the confirmation of the parcel groups it
// took and the deed's count and total, written together.
#pragma once

#include "operations/OperationLines.h"

#include <vector>

namespace tarvi::operations {

// Stores the line (PGRABADETALLE, which refuses a deed, agent or statement changed meanwhile and
// says which in `lack`), confirms the parcel groups of the deed it took (PGRABAINMUE mode 1, the
// new line as their owner) and rewrites the deed header's count and total from its lines
// (deeds::RewriteDeedTotals) in one transaction: all or nothing. A refused or failed
// confirmation or totals rewrite, or a commit another workstation keeps from ending, rolls the
// line back too: Locked when another workstation holds the file, else Failed; `number` is 0
// then. Shows no message.
LineWritten StoreOperation(Context& ctx, const NewOperationLine& line, const std::vector<int>& takenGroups);

}  // namespace tarvi::operations
