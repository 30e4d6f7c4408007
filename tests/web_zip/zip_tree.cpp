// The native .zip reader's verdict on each archive named, one JSON line per
// archive: {"error": "..."} when it refuses it, else {"files": [[path, size,
// fnv]]} with each file's size and 32-bit FNV-1a hash, sorted by path. The
// page's reader is compared with it (zip_reader_check.mjs).
//   zip_tree ARCHIVE...
#include <cstdint>
#include <cstdio>
#include <string>

#include "issue_zip/issue_zip.h"

namespace {

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::uint32_t Fnv(const std::string& bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string error;
    const std::optional<pc::IssueTree> tree = issue_zip::ReadIssueZipFile(argv[i], error);
    if (!tree) {
      std::printf("{\"error\": %s}\n", Json(error).c_str());
      continue;
    }
    std::string line = "{\"files\": [";
    bool first = true;
    for (const auto& [path, bytes] : tree->files) {
      line += (first ? "[" : ", [") + Json(path) + ", " + std::to_string(bytes.size()) + ", " +
              std::to_string(Fnv(bytes)) + "]";
      first = false;
    }
    std::printf("%s]}\n", line.c_str());
  }
  return 0;
}
