// The name a report's file is offered under ("Archivo"): what tells the document apart, in a
// form every file system takes.
#pragma once

#include <vector>
#include <string>

namespace tarvi {

// The parts (form, agent, period, deed...) trimmed and joined by one blank, empty ones left out;
// characters a file name cannot hold ("/", ":", control characters...) become "-". Without
// folder or extension.
std::string ReportFileName(const std::vector<std::string>& parts);

}  // namespace tarvi
