// An issue packed as a .zip, read into memory by the rules of the web
// page's own reader: stored and deflated entries; the issue at the top of
// the archive or in its one folder (unless that folder is one of the
// issue's own data folders); an entry whose name leads out (".." or an
// absolute name), has an empty part, a control character or a drive's
// colon, or is a symbolic link, is left out.
//
// The archive may come from anywhere: it is read in bounded memory (the
// archive, each file and all files together have a largest size, and so
// does the number of entries); a file that inflates past its stated size,
// a damaged or truncated archive, the same name twice, a name that is both
// a file and a folder, and entries whose data overlap beyond the archive's
// own size are errors, never a crash.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/issue_tree.h"

namespace issue_zip {

inline constexpr std::size_t kLargestArchive = 256u << 20;
inline constexpr std::size_t kLargestFile = 64u << 20;
inline constexpr std::size_t kLargestTotal = 256u << 20;
inline constexpr std::size_t kMostEntries = 10000;

// The issue in an archive's bytes, or nothing with `error` saying why.
std::optional<pc::IssueTree> ReadIssueZip(std::string_view archive, std::string& error);

// The same for an archive file: a regular file of at most kLargestArchive
// bytes (a named pipe is refused without blocking).
std::optional<pc::IssueTree> ReadIssueZipFile(const std::string& path, std::string& error);

}  // namespace issue_zip
