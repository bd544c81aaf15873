// The system's folder: where its file and folder questions open (imports, backups, the
// submission file). It is the folder that holds the data file.
#pragma once

#include <string>

namespace tarvi {

// The folder of `dataFile`, made absolute (a relative data-file path is taken from the
// current folder, as the data layer opened it).
std::string SystemFolder(const std::string& dataFile);

}  // namespace tarvi
