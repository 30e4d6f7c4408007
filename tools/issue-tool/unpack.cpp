// issue-tool unpack IN [OUT]: an article file to UTF-8 text, one line per
// line, as the reader reads it.
#include <cstdio>

#include "article_format.h"
#include "command.h"
#include "messages.h"
#include "tool_files.h"

namespace {

// Reads an article file whole, converts it in memory and sends the text to standard output or to a
// file. Exit code 2 stands for a failed read or write; the conversion itself has no failure result
// here.
int Unpack(const Invocation& invocation) {
  const std::string& input = invocation.operands[0];
  const std::string& output = invocation.operands[1];
  std::string error;
  const std::optional<std::string> bytes = ReadBinaryFile(input, error);
  if (!bytes) {
    PrintMessage(stderr, "issue-tool unpack: %s\n", error.c_str());
    return 2;
  }
  const std::string text = article_format::UnpackArticle(*bytes);
  // Operand 1 is indexed even though it is optional, so the list must have an entry for it when it
  // is left out.
  if (output.empty() || output == "-") {
    // Output is buffered, so a full disk or closed pipe may only show at the flush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      PrintMessage(stderr, "issue-tool unpack: cannot write the standard output\n");
      return 2;
    }
    return 0;
  }
  if (!WriteBinaryFile(output, text, error)) {
    PrintMessage(stderr, "issue-tool unpack: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

const Command unpack{"unpack",
                     "Article file to UTF-8 text, as the reader shows it",
                     {{"input", "The article file to read"},
                      {"output", "The UTF-8 text to write (default: standard output)", Operand::Kind::Optional}},
                     Unpack};

}  // namespace
