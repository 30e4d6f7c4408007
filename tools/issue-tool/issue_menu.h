// The menu tree the commands walk: the menu file given with --menu, else the
// issue folder's own MENU.TXT, else the reader's built-in table (with the
// picture gallery).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "issue_folder.h"
#include "platform/loaded_menu.h"

// The built-in table of the full build, its gallery rows marked.
pc::LoadedMenu BuiltInMenu();

// The table of the file `menuFile` names; when it is empty, the issue
// folder's own menu file (found as the folder's other files are, its
// problems named under `issuePath`), or the built-in table when the folder
// has none; "builtin" names the built-in table. Problems go to stderr as
// "issue-tool COMMAND: FILE:LINE: message".
std::optional<pc::LoadedMenu> CommandMenu(const std::string& menuFile, const IssueFolder& issue,
                                          const std::string& issuePath, const std::string& command);
// Its two halves: the table `menuFile` names (a file, or "builtin"), and the
// one of the issue folder itself.
std::optional<pc::LoadedMenu> NamedMenu(const std::string& menuFile, const std::string& command);
std::optional<pc::LoadedMenu> FolderMenu(const IssueFolder& issue, const std::string& issuePath,
                                         const std::string& command);

// The issue's title as UTF-8: the menu file's, else the built-in one.
std::string IssueTitle(const pc::LoadedMenu& menu);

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
