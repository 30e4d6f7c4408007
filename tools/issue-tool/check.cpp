// issue-tool check FILE...: lists what would keep UTF-8 texts from packing,
// and what keeps menu files from being read. A menu file is known by its
// content (see LooksLikeMenuFile) or named with --menu.
#include <cstdio>
#include <vector>

#include "article_format.h"
#include "command.h"
#include "menu_file/menu_file.h"
#include "messages.h"
#include "tool_files.h"

namespace {

bool IsNumber(std::string_view word) {
  return !word.empty() && word.size() <= 3 && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// The first words of `line`, split at blanks.
std::vector<std::string_view> Words(std::string_view line, std::size_t most) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (words.size() < most) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A menu file's first line that is neither blank nor a comment is its title
// line ("title ...") or a row: a menu number and a row number, perhaps after
// "pictures". An article rarely starts so; --menu settles it.
bool LooksLikeMenuFile(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string_view> words = Words(text.substr(start, end - start), 3);
    start = end + 1;
    if (words.empty() || words[0].front() == '#') continue;
    if (words[0] == "title") return true;
    const std::size_t first = words[0] == "pictures" ? 1 : 0;
    return words.size() >= first + 2 && IsNumber(words[first]) && IsNumber(words[first + 1]);
  }
  return false;
}

// The menu file's problems, as the reader gives them; 0 or 1.
int CheckMenu(const std::string& file) {
  std::vector<std::string> messages;
  const bool read = menu_file::LoadMenuFile(file, messages).has_value();
  for (const std::string& message : messages) PrintMessage(stdout, "%s", message.c_str());
  return read ? 0 : 1;
}

// The article text's problems; 0 or 1. Byte order marks, CR LF line ends and
// tabs are notices, unless `strict`.
int CheckArticle(const std::string& file, const std::string& bytes, bool strict) {
  article_format::TidiedText tidied{bytes, {}};
  if (!strict) tidied = article_format::TidyText(bytes);
  for (const std::string& notice : tidied.notices) PrintMessage(stdout, "%s: notice: %s", file.c_str(), notice.c_str());
  const std::vector<article_format::Problem> problems = article_format::CheckText(tidied.text);
  for (const article_format::Problem& problem : problems)
    PrintMessage(stdout, "%s", article_format::FormatProblem(file, problem).c_str());
  return problems.empty() ? 0 : 1;
}

// 0: every file is fine; 1: problems found; 2: a file could not be read.
int Check(const Invocation& invocation) {
  int status = 0;
  for (const std::string& file : invocation.operands) {
    std::string error;
    const std::optional<std::string> text = ReadBinaryFile(file, error);
    if (!text) {
      PrintMessage(stderr, "issue-tool check: %s", error.c_str());
      status = 2;
      continue;
    }
    const bool menu = invocation.Has("--menu") || LooksLikeMenuFile(*text);
    const int found = menu ? CheckMenu(file) : CheckArticle(file, *text, invocation.Has("--strict"));
    if (found != 0 && status == 0) status = 1;
  }
  std::fflush(stdout);
  return status;
}

const Command check{
    "check",
    "Lists lines over 80 characters, characters with no CWI-2 code and characters that would scramble to a line or "
    "file end; in a menu file, what keeps the reader from reading it",
    {{"files", "UTF-8 texts or menu files to check", Operand::Kind::OneOrMore}},
    Check,
    {{"--menu", "Check every file as a menu file (one is known by its first row or title line)"},
     {"--strict", "A byte order mark, CR LF line ends and tabs are problems, as pack --strict refuses them"}},
    "Exit codes: 0 all fine, 1 problems found, 2 a file could not be read."};

}  // namespace
