// issue-tool pack IN OUT: a UTF-8 text to an article file.
#include <cstdio>

#include "article_format.h"
#include "command.h"
#include "messages.h"
#include "tool_files.h"

namespace {

// Turns a UTF-8 text into an article file in one pass: read, tidy unless strict, pack, write.
// Messages go to stderr, and the exit code tells what went wrong: 2 when a file cannot be read or
// written, 1 when the text itself has problems.
int Pack(const Invocation& invocation) {
  const std::string& input = invocation.operands[0];
  const std::string& output = invocation.operands[1];
  std::string error;
  const std::optional<std::string> text = ReadBinaryFile(input, error);
  if (!text) {
    PrintMessage(stderr, "issue-tool pack: %s\n", error.c_str());
    return 2;
  }
  // Under --strict the text goes to PackText exactly as read, with no notices.
  article_format::TidiedText tidied{*text, {}};
  if (!invocation.Has("--strict")) tidied = article_format::TidyText(*text);
  for (const std::string& notice : tidied.notices)
    PrintMessage(stderr, "%s: notice: %s", input.c_str(), notice.c_str());
  const article_format::PackResult packed = article_format::PackText(tidied.text);
  for (const article_format::Problem& problem : packed.problems)
    PrintMessage(stderr, "%s\n", article_format::FormatProblem(input, problem).c_str());
  // One problem is enough to stop before the write, so an output file from an earlier run stays as
  // it was.
  if (!packed.problems.empty()) {
    PrintMessage(stderr, "issue-tool pack: %s not written\n", output.c_str());
    return 1;
  }
  if (!WriteBinaryFile(output, packed.bytes, error)) {
    PrintMessage(stderr, "issue-tool pack: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

const Command pack{"pack",
                   "UTF-8 text to an article file (CWI-2, lines reversed and scrambled, CR LF)",
                   {{"input", "UTF-8 text, one article line per line (at most 80 characters)"},
                    {"output", "The article file to write"}},
                   Pack,
                   {{"--strict", "Refuse a byte order mark, CR LF line ends and tabs instead of converting them"}}};

}  // namespace
