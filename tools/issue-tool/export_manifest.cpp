/*
 * Writes the list of an export's files as text, a fixed first line and then one path per line, and
 * reads it back strictly. Manifest and EarlierExport must agree on that form. One bad line refuses
 * the whole text, since a later export removes files by the names read here.
 */
#include "export_manifest.h"

#include "export_site.h"

namespace export_site {
namespace {

constexpr const char* kFirstLine = "issue-tool export: the files this folder's export wrote";
constexpr std::size_t kLargest = 16 << 20;

// A path the export could have written: names between single slashes,
// none empty, "." or "..", no control character.
bool PlainPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (name.empty() || name == "." || name == "..") return false;
    // Without the cast, a signed char would make the bytes of accented UTF-8 letters negative and
    // so less than 0x20.
    for (const char c : name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

std::optional<std::set<std::string>> EarlierExport(const OutputFolder& out) {
  const std::optional<std::string> text = out.ReadTop(kManifest, kLargest);
  if (!text) return std::nullopt;
  std::set<std::string> files;
  std::size_t start = 0;
  bool first = true;
  while (start < text->size()) {
    const std::size_t end = text->find('\n', start);
    // A last line without its line end may be a name cut short, so the whole text is refused.
    if (end == std::string::npos) return std::nullopt;
    const std::string line = text->substr(start, end - start);
    start = end + 1;
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    if (!PlainPath(line)) return std::nullopt;
    files.insert(line);
  }
  // Empty text is no manifest, while the first line alone gives an empty set.
  if (first) return std::nullopt;
  return files;
}

std::string Manifest(const std::set<std::string>& files) {
  std::string text = std::string(kFirstLine) + "\n";
  for (const std::string& file : files) text += file + "\n";
  return text;
}

}  // namespace export_site
