// Fills the typed entries the statement forms provide to the forms below them.
#pragma once

namespace tarvi::statements {

void FillStatementsEntries();

}  // namespace tarvi::statements
