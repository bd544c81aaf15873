// Picture files named the Windows way (".\Nuevo1.bmp") found on this file system.
#pragma once

#include <string>

namespace tarvi {

// The file of a picture: a name without an absolute root or a drive ("C:") is taken inside
// `graphPath` (a leading ".\" or "./" dropped, backslashes turned into "/"). When the exact
// spelling is not there, each part of the path is matched without regard to case, since the
// names come from a Windows program. Returns "" when no such file exists (no picture).
std::string ResolveImagePath(const std::string& name, const std::string& graphPath);

}  // namespace tarvi
