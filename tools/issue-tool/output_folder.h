// The folder a command writes many files into (the exported issue). Files
// are written beside their place under a fresh name (created exclusively,
// never through a link) and renamed into it, so that a failed write never
// leaves half a file behind; folders in the way that are links are refused.
// Each file is synced before its rename, and Sync syncs the folders.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>

class OutputFolder {
 public:
  // Creates the folder (and its parents) when it does not exist.
  static std::optional<OutputFolder> Open(const std::string& path, std::string& error);
  OutputFolder(OutputFolder&& other) noexcept;
  OutputFolder& operator=(OutputFolder&&) = delete;
  ~OutputFolder();

  // `relativePath` uses "/" between names, each made by the command itself.
  bool Write(const std::string& relativePath, const std::string& bytes, std::string& error) const;
  // Whether the folder holds nothing at all.
  bool Empty() const;
  // A regular file at the top of the folder (never through a link), or
  // nothing when there is none or it is larger than `limit`.
  std::optional<std::string> ReadTop(const std::string& name, std::size_t limit) const;
  // Removes a file (or a link, never what it leads to), then each folder
  // above it that is left empty; nothing happens when a folder on the way
  // is a link or missing.
  void Remove(const std::string& relativePath) const;
  // Sends the names written and removed so far to the disk (each file was
  // synced before it took its name): every folder they changed, deepest
  // first. False, with `error` set, when a folder cannot be synced.
  bool Sync(std::string& error) const;

 private:
  explicit OutputFolder(int descriptor) : descriptor_(descriptor) {}
  void NoteChanged(const std::string& folderPath) const;
  int descriptor_;
  // The folders (as "a/b", "" for the top) whose names changed since the last Sync.
  mutable std::set<std::string> changed_;
};
