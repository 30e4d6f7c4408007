// The tools' article format on text of any content, the path of pack,
// check, export and grep: the text made plain (byte order mark, CR LF,
// tabs), checked and packed. Check must find what pack finds; a text that
// packs must unpack to itself, line by line through the reader's rules and
// through grep's view of the lines alike.
#include "article_format.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const article_format::TidiedText tidied = article_format::TidyText(input);
  Check(tidied.text.find('\t') == std::string::npos);
  // A lone carriage return stays (check names it); CR LF pairs go.
  Check(std::count(tidied.text.begin(), tidied.text.end(), '\r') <= std::count(input.begin(), input.end(), '\r'));
  if (input.find('\r') == std::string_view::npos) Check(tidied.text.find('\r') == std::string::npos);
  Check(tidied.notices.size() <= 3);
  const article_format::PackResult packed = article_format::PackText(tidied.text);
  const std::vector<article_format::Problem> checked = article_format::CheckText(tidied.text);
  Check(checked.size() == packed.problems.size());
  for (std::size_t i = 0; i < checked.size(); ++i) {
    Check(checked[i].line == packed.problems[i].line && checked[i].column == packed.problems[i].column);
    Check(checked[i].line >= 1 && !checked[i].message.empty());
  }
  if (!packed.problems.empty()) {
    Check(packed.bytes.empty());
    return 0;
  }
  // Every line fits and holds no line or file end once stored.
  std::vector<std::string> viewed;
  article_format::ForEachStoredLine(packed.bytes, [&](std::string_view line) { viewed.emplace_back(line); });
  const std::vector<std::string> stored = article_format::StoredLines(packed.bytes);
  Check(viewed == stored);
  if (tidied.text.empty()) return 0;
  std::string expected = tidied.text;
  if (expected.back() != '\n') expected += '\n';
  Check(article_format::UnpackArticle(packed.bytes) == expected);
  return 0;
}
