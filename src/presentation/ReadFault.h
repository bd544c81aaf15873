// A presentation report reads several tables; the first one that could not be opened, or whose
// reading stopped on an error, ends the job without output and is told through Dialogs.
#pragma once

#include "common/Dialogs.h"
#include "db/Recordset.h"

#include <initializer_list>
#include <string>

namespace tarvi::presentation {

// The error text of the first recordset that is not open or met an error; empty when none.
std::string FirstReadFault(std::initializer_list<const db::Recordset*> recordsets);

// The data-file error box for a report that ended without output.
void ShowReadFault(Dialogs& dialogs, const std::string& fault);

}  // namespace tarvi::presentation
