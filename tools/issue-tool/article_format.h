// Article files: plain UTF-8 text on one side; on the other CWI-2 lines, each
// stored reversed and XORed with the scrambling key, ending in CR LF, read
// back by the reader's text-file rules.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace article_format {

inline constexpr std::size_t kLineWidth = 80;

struct Problem {
  std::size_t line;    // from 1
  std::size_t column;  // in characters, from 1
  std::string message;
};

struct PackResult {
  std::string bytes;  // the article file; empty when there are problems
  std::vector<Problem> problems;
};

// Every line longer than 80 characters, every character with no CWI-2 text
// code (control characters among them), every character whose scrambled
// code would end the line or the file. Lines end at LF; a last line without
// it is still a line.
std::vector<Problem> CheckText(std::string_view utf8);
PackResult PackText(std::string_view utf8);

// Text as people have it, made plain: a UTF-8 byte order mark at the start
// left out, CR LF line ends read as LF, tabs expanded with blanks to the next
// multiple of 8 columns (as DOS editors did). One notice for each kind of
// change made; columns of later problems count the expanded text.
struct TidiedText {
  std::string text;
  std::vector<std::string> notices;
};
TidiedText TidyText(std::string_view utf8);
// The lines the reader shows, as UTF-8, one per line, each ending in LF.
std::string UnpackArticle(std::string_view bytes);

// One plain CWI-2 line, stored: reversed, each character XOR the key.
std::string ScrambleLine(std::string_view plain);
// The lines of an article file as the reader reads them: a line ends at CR
// (and one LF right after it), Ctrl-Z ends the file, a line keeps at most
// 255 characters; an empty file is one empty line.
std::vector<std::string> StoredLines(std::string_view bytes);
// The same lines without copying them: `visit` gets each as a view into
// `bytes`, cut to the 255 characters kept.
template <typename Visit>
void ForEachStoredLine(std::string_view bytes, Visit visit) {
  std::size_t position = 0;
  auto atEnd = [&] { return position >= bytes.size() || bytes[position] == 26; };
  do {
    const std::size_t start = position;
    std::size_t end = position;
    while (!atEnd() && bytes[position] != 13) end = ++position;
    if (position < bytes.size() && bytes[position] == 13) {
      ++position;
      if (position < bytes.size() && bytes[position] == 10) ++position;
    }
    visit(bytes.substr(start, std::min<std::size_t>(end - start, 255)));
  } while (!atEnd());
}
// The first 80 characters of a stored line read backwards, unscrambled.
std::string UnscrambleLine(std::string_view stored);

std::string FormatProblem(std::string_view file, const Problem& problem);

}  // namespace article_format
