// issue-tool menu [OUT]: the reader's built-in menu table as a menu file,
// the starting point of an issue's own menu.
#include <cstdio>

#include "command.h"
#include "issue_menu.h"
#include "menu_file/menu_file.h"
#include "messages.h"
#include "tool_files.h"

namespace {

int WriteMenu(const std::string& output) {
  const std::string text = menu_file::FormatMenuFile(BuiltInMenu());
  std::string error;
  if (output.empty() || output == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      PrintMessage(stderr, "issue-tool menu: cannot write the standard output\n");
      return 2;
    }
    return 0;
  }
  if (!WriteBinaryFile(output, text, error)) {
    PrintMessage(stderr, "issue-tool menu: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

int Menu(const Invocation& invocation) { return WriteMenu(invocation.operands[0]); }

const Command menu{"menu",
                   "The built-in menu table as a menu file (for --menu=FILE)",
                   {{"output", "The menu file to write (default: standard output)", Operand::Kind::Optional}},
                   Menu};

}  // namespace
