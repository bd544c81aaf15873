// Fills the entries of the operation forms (entry panels and view) for the forms below them.
#pragma once

namespace tarvi::operations {

void FillOperationsEntries();

}  // namespace tarvi::operations
