// issue-tool check FILE...: lists what would keep UTF-8 texts from packing.
#include <cstdio>
#include <vector>

#include "article_format.h"
#include "command.h"
#include "messages.h"
#include "tool_files.h"

namespace {

// 0: all texts pack; 1: problems found; 2: a file could not be read.
int Check(const Invocation& invocation) {
  const std::vector<std::string>& files = invocation.operands;
  int status = 0;
  for (const std::string& file : files) {
    std::string error;
    const std::optional<std::string> text = ReadBinaryFile(file, error);
    if (!text) {
      PrintMessage(stderr, "issue-tool check: %s\n", error.c_str());
      status = 2;
      continue;
    }
    const std::vector<article_format::Problem> problems = article_format::CheckText(*text);
    for (const article_format::Problem& problem : problems)
      PrintMessage(stdout, "%s\n", article_format::FormatProblem(file, problem).c_str());
    if (!problems.empty() && status == 0) status = 1;
  }
  std::fflush(stdout);
  return status;
}

const Command check{"check",
                    "Lists lines over 80 characters, characters with no CWI-2 code and characters that would "
                    "scramble to a line or file end",
                    {{"files", "UTF-8 texts to check", Operand::Kind::OneOrMore}},
                    Check};

}  // namespace
