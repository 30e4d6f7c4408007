/*
 * Chooses the menu table a command works on and flattens it into a list of rows with their title
 * paths. CommandMenu takes the named file if there is one, else the issue folder's own; the
 * built-in table steps in when that folder has no menu file. A table that cannot be loaded gives
 * nothing, after its messages went to stderr. WalkMenuTree then sorts the rows and follows those
 * that open a submenu.
 */
#include "issue_menu.h"

#include <algorithm>
#include <cstdio>

#include "code_page/cwi2.h"
#include "issue_facts/issue_files.h"
#include "issue_facts/magazine_title.h"
#include "issue_facts/menu_actions.h"
#include "menu/built_in_menu.h"
#include "menu_file/menu_file.h"
#include "messages.h"

namespace {

// The menu number a row leads to, or 0 when it leads to none. At most three digits are taken, so
// the value stays below 1000; "12" goes 1, then 1 * 10 + 2 = 12. Numbers past the last menu are
// left for Walk to refuse.
int Target(const pc::LoadedMenuRow& row) {
  if (row.action != issue::GoToMenuAction || row.parameter.empty() || row.parameter.size() > 3) return 0;
  int value = 0;
  for (const char c : row.parameter) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The path and the entered marks are shared by the whole recursion: each row pushes its title and
// pops it after its submenu, so path is unchanged on return. Each output row gets its own copy.
void Walk(const pc::LoadedMenu& menu, const std::vector<const pc::LoadedMenuRow*>& rows, int current,
          std::vector<std::string>& path, std::vector<bool>& entered, std::vector<TreeRow>& out) {
  for (const pc::LoadedMenuRow* row : rows) {
    if (row->menu != current) continue;
    path.push_back(Utf8Of(row->title));
    out.push_back({row, path, static_cast<int>(path.size()) - 1});
    const int target = Target(*row);
    // Skips rows without a target, targets of 256 and up, menus already entered and menus whose
    // parent is another one. A row leading back to menu 1 is thus listed but not followed.
    if (target > 0 && target < static_cast<int>(entered.size()) && !entered[static_cast<std::size_t>(target)] &&
        menu.parents[static_cast<std::size_t>(target)] == current) {
      entered[static_cast<std::size_t>(target)] = true;
      Walk(menu, rows, target, path, entered, out);
    }
    path.pop_back();
  }
}

}  // namespace

pc::LoadedMenu BuiltInMenu() {
  pc::LoadedMenu menu;
  for (const BuiltInRow& row : kBuiltInRows)
    menu.rows.push_back(
        {row.row, row.menu, row.action, row.parameter, std::string(row.title.View()), row.builds == PicturesOnly});
  for (const BuiltInParent& parent : kBuiltInParents) menu.parents[parent.menu] = parent.parent;
  return menu;
}

namespace {

void Report(const std::vector<std::string>& messages, const std::string& command) {
  for (const std::string& message : messages)
    PrintMessage(stderr, "issue-tool %s: %s\n", command.c_str(), message.c_str());
}

}  // namespace

std::optional<pc::LoadedMenu> NamedMenu(const std::string& menuFile, const std::string& command) {
  if (menuFile == menu_file::kBuiltInMenuWord) return BuiltInMenu();
  std::vector<std::string> messages;
  std::optional<pc::LoadedMenu> menu = menu_file::LoadMenuFile(menuFile, messages);
  Report(messages, command);
  return menu;
}

std::optional<pc::LoadedMenu> FolderMenu(const IssueFolder& issue, const std::string& issuePath,
                                         const std::string& command) {
  std::string error;
  std::string name;
  const std::optional<std::string> text = issue.Read(issue::kMenuFile, error, &name);
  // Just a missing file falls back to the built-in table. A menu file that is there but cannot be
  // read is reported, not silently replaced.
  if (!text && error == IssueFolder::kMissing) return BuiltInMenu();
  // An empty path stays empty, as adding a slash would make the name look like one in the root
  // folder.
  const std::string folder = issuePath.empty() || issuePath.back() == '/' ? issuePath : issuePath + "/";
  const std::string shown = folder + (name.empty() ? std::string(issue::kMenuFile) : name);
  std::vector<std::string> messages;
  std::optional<pc::LoadedMenu> menu;
  if (!text)
    messages.push_back(shown + " " + error);
  else if (text->size() > menu_file::kMaxFileBytes)
    messages.push_back(shown + ": the menu file is larger than " + std::to_string(menu_file::kMaxFileBytes) + " bytes");
  else
    menu = menu_file::ParseNamedMenuFile(shown, *text, messages);
  Report(messages, command);
  return menu;
}

std::optional<pc::LoadedMenu> CommandMenu(const std::string& menuFile, const IssueFolder& issue,
                                          const std::string& issuePath, const std::string& command) {
  return menuFile.empty() ? FolderMenu(issue, issuePath, command) : NamedMenu(menuFile, command);
}

std::string IssueTitle(const pc::LoadedMenu& menu) {
  return menu.title.empty() ? std::string(issue::kMagazineTitle) : Utf8Of(menu.title);
}

std::string Utf8Of(const std::string& cwi2) {
  std::string utf8;
  // Char may be signed, so a byte such as 0x81 would otherwise arrive as -127 instead of 129.
  for (const char c : cwi2) utf8 += cwi2::GlyphUtf8(static_cast<std::uint8_t>(c));
  return utf8;
}

// The rows returned point into `menu.rows`, so the menu must outlive the result and its rows must
// not be added to or removed meanwhile.
std::vector<TreeRow> WalkMenuTree(const pc::LoadedMenu& menu) {
  std::vector<const pc::LoadedMenuRow*> rows;
  for (const pc::LoadedMenuRow& row : menu.rows) rows.push_back(&row);
  std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->row < b->row; });
  std::vector<std::string> path;
  std::vector<bool> entered(256, false);
  entered[1] = true;
  std::vector<TreeRow> out;
  Walk(menu, rows, 1, path, entered, out);
  return out;
}
