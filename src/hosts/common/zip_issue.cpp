/*
 * Loads a zipped issue into memory and gives the reader's output a folder beside the archive.
 * OpenZipIssue changes the options only once the archive is read and the folder stands, so a
 * failure leaves them as they were. Built without READER_ZIP_ISSUES, it only reports an error.
 */
#include "hosts/common/zip_issue.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "issue_facts/issue_files.h"
#include "platform/dos_names.h"
#if READER_ZIP_ISSUES
#include "issue_zip/issue_zip.h"
#endif

namespace hosts {

std::string SavedFolderOf(const std::string& archive) { return archive + ".saved"; }

bool IsIssueArchive(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool OpenZipIssue(HostOptions& options, std::string& error) {
#if READER_ZIP_ISSUES
  std::optional<pc::IssueTree> tree = issue_zip::ReadIssueZipFile(options.issueDirectory, error);
  if (!tree) return false;
  const std::string saved = SavedFolderOf(options.issueDirectory);
  struct stat status {};
  // A folder from an earlier run is used again. EEXIST also comes for a plain file of that name,
  // so the stat below decides.
  if (mkdir(saved.c_str(), 0777) != 0 && errno != EEXIST) {
    error = "cannot make " + saved + " for the settings and printouts of the zipped issue: " + std::strerror(errno);
    return false;
  }
  if (stat(saved.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    error = saved + ", where the zipped issue's settings and printouts go, is not a folder";
    return false;
  }
  options.issueTree = std::make_shared<const pc::IssueTree>(std::move(*tree));
  // Order matters: issueDirectory still holds the archive's path here and is overwritten next.
  options.issueArchive = options.issueDirectory;
  options.issueDirectory = saved;
  return true;
#else
  (void)options;
  error = "this build reads no .zip issues";
  return false;
#endif
}

bool TreeHoldsIssueFiles(const pc::IssueTree& tree) {
  for (const std::string_view folder : issue::kDataFolders)
    if (pc::FindInTree(tree, folder, true)) return true;
  return pc::FindInTree(tree, issue::kSettingsFile).has_value();
}

}  // namespace hosts
