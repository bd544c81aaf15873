// The second half of a submission file run: the file's name and place, and the staged lines
// written as windows-1252 bytes with CR LF after every line.
#pragma once

#include "common/Keys.h"
#include "db/FileRecords.h"

#include <string>
#include <vector>

namespace tarvi::presentation {

// Whether the agent number can name a file: not empty, no path characters
// (\ / : * ? " < > |), no control characters, not only dots.
bool IsSafeAgentNumber(const std::string& agent);

// The agent as passed, "_", the year, the two-digit month and the sequence, ".dat":
// S-0123_2024030.dat.
std::string SubmissionFileName(const StatementKey& key);

// The file's path in the chosen folder (blanks around it dropped), joined with the platform's
// separator. Empty when the folder is empty or the result would not lie in that folder.
std::string SubmissionFilePath(const std::string& chosenFolder, const std::string& fileName);

// Each line as its type, "|" and its text, in windows-1252, CR LF after each (the last too).
// The file appears whole or not at all: it is written beside its final name and renamed over
// an older file only once every byte is on disk; what an earlier run killed half-way left
// beside it goes first. False with `error` for a person otherwise.
bool WriteSubmissionFile(const std::string& path, const std::vector<db::ArchivoRecord>& lines, std::string& error);

}  // namespace tarvi::presentation
