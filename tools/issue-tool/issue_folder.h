// Reading an issue folder that may come from anywhere: DOS paths resolved
// name by name, ignoring case as DOS does, never through a symbolic link and
// never out of the folder; only regular files are read, and a named pipe is
// refused without blocking.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/issue_tree.h"

class IssueFolder {
 public:
  // Nothing, with `error` set, when `path` is no folder that can be read.
  // A regular file is taken for a .zip of the issue, read into memory by the
  // reader's rules (issue_zip.h); its files are then found by the same DOS
  // names, and `onDisk` of Read names the path inside the archive.
  static std::optional<IssueFolder> Open(const std::string& path, std::string& error);
  IssueFolder(IssueFolder&& other) noexcept;
  IssueFolder& operator=(IssueFolder&&) = delete;
  ~IssueFolder();

  // The bytes of the file, or nothing with `error` saying why (kMissing
  // when the file is not there). `onDisk`,
  // when given, gets the names found on the disk, joined by '/'
  // ("dat/Bevezet.dat" for DAT\BEVEZET.DAT), as far as they were found.
  std::optional<std::string> Read(std::string_view dosPath, std::string& error, std::string* onDisk = nullptr) const;

  static constexpr std::string_view kMissing = "is missing";

 private:
  explicit IssueFolder(int descriptor) : descriptor_(descriptor) {}
  explicit IssueFolder(std::shared_ptr<const pc::IssueTree> tree) : descriptor_(-1), tree_(std::move(tree)) {}
  // The entry names of a folder, listed at its first use: a command reads
  // many files of one folder, and a listing for each would cost more than
  // the reading.
  const std::vector<std::string>& Listing(int folder, const std::string& onDisk) const;

  int descriptor_;
  std::shared_ptr<const pc::IssueTree> tree_;  // an archive's files, or null
  // By the folder's path on the disk as Read's `onDisk` gives it ("" the
  // issue folder itself).
  mutable std::map<std::string, std::vector<std::string>> listings_;
};
