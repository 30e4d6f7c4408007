// The .zip reader on archives of any content, through the entry the reader
// and the tools call. An archive it takes must give a tree inside its
// bounds whose every path is a plain path inside the issue, whose folders
// are exactly the folders of its files, and whose files the DOS files read
// back byte for byte by their DOS names; one it refuses must say why.
#include "issue_zip/issue_zip.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_folder.h"
#include "fuzz_host.h"
#include "platform/dos_file.h"
#include "platform/issue_tree.h"
#include "platform/machine.h"

namespace {

bool PlainPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string_view part = path.substr(start, i - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = i + 1;
  }
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ':' || c == '\\') return false;
  return true;
}

void CheckTree(const pc::IssueTree& tree) {
  Check(tree.files.size() <= issue_zip::kMostEntries);
  std::size_t total = 0;
  std::set<std::string> folders;
  for (const auto& [path, bytes] : tree.files) {
    Check(PlainPath(path));
    Check(bytes.size() <= issue_zip::kLargestFile);
    total += bytes.size();
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
      folders.insert(path.substr(0, slash));
  }
  Check(total <= issue_zip::kLargestTotal);
  Check(folders == tree.folders);
  for (const std::string& folder : tree.folders) Check(tree.files.count(folder) == 0);
}

// Each file as the program reads it: by its DOS name, from the tree.
void CheckReadBack(const pc::IssueTree& tree) {
  pc::SetIssueTree(std::make_shared<const pc::IssueTree>(tree));
  for (const auto& [path, bytes] : tree.files) {
    std::string dosPath = path;
    for (char& c : dosPath)
      if (c == '/') c = '\\';
    // The first name of any case that matches may be another file's.
    const std::optional<std::string> found = pc::FindInTree(tree, dosPath);
    Check(found.has_value());
    pc::DosFile file;
    Check(pc::OpenExisting(file, dosPath, 1));
    const std::string& expected = tree.files.at(*found);
    std::string read(expected.size() + 1, '\0');
    const std::uint32_t got = pc::BlockRead(file, read.data(), static_cast<std::uint32_t>(read.size()));
    Check(got == expected.size() && read.compare(0, got, expected) == 0);
    pc::CloseFile(file);
  }
  pc::SetIssueTree(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The DOS files look at the (empty) folder on disk first.
  static const bool entered = [] {
    WriteFuzzFile("placeholder", nullptr, 0);
    return std::remove("placeholder") == 0;
  }();
  (void)entered;
  std::string error;
  const std::optional<pc::IssueTree> tree = issue_zip::ReadIssueZip({reinterpret_cast<const char*>(data), size}, error);
  if (!tree) {
    Check(!error.empty());
    return 0;
  }
  CheckTree(*tree);
  if (tree->files.size() <= 64) CheckReadBack(*tree);
  return 0;
}
