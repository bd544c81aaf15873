// The forms, reports and procedures the application menu and GXCallObject reach by name.
// One line per object in FormDirectory.cpp; an object whose line has no opener yet reports
// "Opcion no disponible".
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarvi::shell {

using Opener = std::function<void()>;

// Runs the opener of `name` with the arguments the application menu passes. False (and the
// plain box "Opcion no disponible") when the object is not available in this build.
bool OpenObject(const std::string& name);
// Whether the name is known and has an opener.
bool IsAvailable(const std::string& name);
// Every name of the directory.
std::vector<std::string> DirectoryNames();

}  // namespace tarvi::shell
