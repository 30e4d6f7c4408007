// The folder a command writes many files into (the exported issue). Files
// are written beside their place under a fresh name (created exclusively,
// never through a link) and renamed into it, so that a failed write never
// leaves half a file behind; folders in the way that are links are refused.
#pragma once

#include <cstddef>
#include <optional>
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

 private:
  explicit OutputFolder(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};
