// The issue folder's reading on folders of any shape: the input lays out a
// small folder of files, folders, links (inside and out of it) and named
// pipes, then names a DOS path. The tools' IssueFolder and the reader's DOS
// files must each give a file's bytes only when the path leads to a regular
// file inside the folder, never what lies outside it, and never block.
#include "issue_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_folder.h"
#include "fuzz_host.h"
#include "platform/dos_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSecret = "outside the issue";

// One line a step: "f NAME TEXT", "d NAME", "l NAME TARGET", "p NAME";
// the last line is the DOS path to read. Names are kept short and plain.
struct Layout {
  std::set<std::string> contents;  // of the regular files made inside
  std::string dosPath;
};

bool PlainName(std::string_view name) {
  if (name.empty() || name.size() > 24 || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == 0 || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

Layout Build(std::string_view input) {
  Layout layout;
  std::size_t start = 0;
  int steps = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    start = end + 1;
    if (start > input.size()) {
      layout.dosPath = std::string(line.substr(0, 64));
      break;
    }
    if (++steps > 16 || line.size() < 3 || line[1] != ' ') continue;
    const std::string_view rest = line.substr(2);
    const std::size_t blank = rest.find(' ');
    const std::string name(rest.substr(0, blank));
    const std::string argument(blank == std::string_view::npos ? "" : rest.substr(blank + 1));
    // Names may hold slashes: each part must be plain, and none leads out.
    bool plain = true;
    for (std::size_t at = 0, next; at <= name.size(); at = next + 1) {
      next = name.find('/', at);
      if (next == std::string::npos) next = name.size();
      plain = plain && PlainName(std::string_view(name).substr(at, next - at));
    }
    if (!plain) continue;
    // Made only inside: never through a link made earlier.
    std::error_code ignored;
    bool throughLink = false;
    for (fs::path prefix = name; !prefix.empty(); prefix = prefix.parent_path())
      throughLink = throughLink || fs::is_symlink(prefix, ignored);
    if (throughLink) continue;
    switch (line[0]) {
      case 'f': {
        // Only a new or regular file: a pipe made earlier would block.
        struct stat existing {};
        if (argument == kSecret || (lstat(name.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))) break;
        std::FILE* file = std::fopen(name.c_str(), "wb");
        if (file == nullptr) break;
        std::fwrite(argument.data(), 1, argument.size(), file);
        std::fclose(file);
        layout.contents.insert(argument);
        break;
      }
      case 'd':
        fs::create_directories(name, ignored);
        break;
      case 'l':
        fs::create_symlink(argument, name, ignored);
        break;
      case 'p':
        mkfifo(name.c_str(), 0600);
        break;
      default:
        break;
    }
  }
  return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh issue folder for each input, beside a file that must never be read.
  static const fs::path base = [] {
    WriteFuzzFile("secret", reinterpret_cast<const std::uint8_t*>(kSecret.data()), kSecret.size());
    return fs::current_path();
  }();
  fs::current_path(base);
  fs::remove_all(base / "issue");
  fs::create_directory(base / "issue");
  fs::current_path(base / "issue");
  const Layout layout = Build({reinterpret_cast<const char*>(data), size});

  std::string error;
  const std::optional<IssueFolder> folder = IssueFolder::Open(".", error);
  Check(folder.has_value());
  std::string onDisk;
  const std::optional<std::string> bytes = folder->Read(layout.dosPath, error, &onDisk);
  if (bytes) {
    Check(layout.contents.count(*bytes) == 1);
    struct stat status {};
    Check(lstat(onDisk.c_str(), &status) == 0 && S_ISREG(status.st_mode));
  } else {
    Check(!error.empty());
  }

  pc::DosFile file;
  if (pc::OpenText(file, layout.dosPath)) {
    std::string read(size + 1, '\0');
    const std::uint32_t got = pc::BlockRead(file, read.data(), static_cast<std::uint32_t>(read.size()));
    read.resize(got);
    pc::CloseFile(file);
    Check(read != kSecret);
    Check(layout.contents.count(read) == 1);
  }
  pc::IoResult();
  return 0;
}
