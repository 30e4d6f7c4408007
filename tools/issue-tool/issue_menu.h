// The menu tree the commands walk: the reader's built-in table (with the
// picture gallery), or the menu file given with --menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/loaded_menu.h"

// The built-in table of the full build, its gallery rows marked.
pc::LoadedMenu BuiltInMenu();

// The built-in table when `menuFile` is empty, else the file's table; its
// problems go to stderr as "issue-tool COMMAND: FILE:LINE: message".
std::optional<pc::LoadedMenu> CommandMenu(const std::string& menuFile, const std::string& command);

// A CWI-2 text as UTF-8 glyphs.
std::string Utf8Of(const std::string& cwi2);

// A row of the tree with the titles of the rows that lead to it from the
// main menu, its own title last.
struct TreeRow {
  const pc::LoadedMenuRow* row;
  std::vector<std::string> path;  // UTF-8
  int depth;                      // 0 in the main menu
};

// Every row of the menus, depth first from the main menu in row order; a
// menu is entered from the row that first leads to it on the walk down
// (its parent's row), never from rows that lead back up.
std::vector<TreeRow> WalkMenuTree(const pc::LoadedMenu& menu);
