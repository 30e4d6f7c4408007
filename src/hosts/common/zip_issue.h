// An issue given as a .zip (--issue=FILE.zip): its files are read into
// memory for the DOS files to read, and what the reader writes (the
// settings file, the default printout) goes to a folder beside the archive,
// FILE.zip.saved, made when missing. The archive itself is never written.
#pragma once

#include <string>

#include "hosts/common/host_options.h"

namespace hosts {

// The folder beside `archive` that takes what the reader writes.
std::string SavedFolderOf(const std::string& archive);

// True when `path` names a regular file (through links), which --issue
// takes for an archive.
bool IsIssueArchive(const std::string& path);

// Reads the archive `options.issueDirectory` names into `options.issueTree`
// and points `options.issueDirectory` at its saved folder, made when
// missing. False with `error` set when either fails.
bool OpenZipIssue(HostOptions& options, std::string& error);

// Whether the tree holds any of an issue's data folders or its settings file.
bool TreeHoldsIssueFiles(const pc::IssueTree& tree);

}  // namespace hosts
