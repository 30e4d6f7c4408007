// issue-tool menu [OUT]: the reader's built-in menu table as a menu file,
// the starting point of an issue's own menu.
#include <cstdio>
#include <memory>

#include "command.h"
#include "menu/built_in_menu.h"
#include "menu_file/menu_file.h"
#include "tool_files.h"

namespace {

pc::LoadedMenu BuiltInMenu() {
  pc::LoadedMenu menu;
  for (const BuiltInRow& row : kBuiltInRows)
    menu.rows.push_back(
        {row.row, row.menu, row.action, row.parameter, std::string(row.title.View()), row.builds == PicturesOnly});
  for (const BuiltInParent& parent : kBuiltInParents) menu.parents[parent.menu] = parent.parent;
  return menu;
}

int WriteMenu(const std::string& output) {
  const std::string text = menu_file::FormatMenuFile(BuiltInMenu());
  std::string error;
  if (output.empty() || output == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "issue-tool menu: cannot write the standard output\n");
      return 2;
    }
    return 0;
  }
  if (!WriteBinaryFile(output, text, error)) {
    std::fprintf(stderr, "issue-tool menu: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

void AddMenuOptions(CLI::App& command, int& exitCode) {
  auto output = std::make_shared<std::string>();
  command.add_option("output", *output, "The menu file to write (default: standard output)");
  command.callback([output, &exitCode] { exitCode = WriteMenu(*output); });
}

const Command menu{"menu", "The built-in menu table as a menu file (for --menu=FILE)", AddMenuOptions};

}  // namespace
