// Writing a file's bytes, and a folder's names, through to the disk: a file put in place by a
// rename must be whole on the disk before its new name is, or a power cut could leave the name
// on a file the disk never received.
#pragma once

#include <string>

namespace tarvi {

// Each answers 0 when done, else the system's error number (errno). SyncFile opens and closes
// a descriptor of its own, and closing any descriptor of a file drops the record locks this
// process holds on it: it is for files no connection of the process has open.
int SyncFile(const std::string& path);
int SyncFolder(const std::string& folder);

// The folder whose names `file` is one of, as SyncFolder takes it ("." for a bare name).
std::string FolderOf(const std::string& file);

}  // namespace tarvi
