// The menu-file parser on text of any content. A file it takes must keep
// every row inside the table's bounds, give every reachable menu a way back
// to the main menu, write out to a file that parses back to the same table,
// and build the program's menu table without trouble; a file it refuses
// must say why on a line the file has. A title it takes fits the title bar
// and is the one the title bar shows.
#include "menu_file/menu_file.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "fuzz_host.h"
#include "issue_facts/magazine_title.h"
#include "main/start_state.h"
#include "menu/menu_table.h"
#include "platform/loaded_menu.h"
#include "screen/frame.h"

namespace {

bool SameRows(const pc::LoadedMenu& a, const pc::LoadedMenu& b) {
  if (a.rows.size() != b.rows.size() || a.parents != b.parents || a.title != b.title) return false;
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const pc::LoadedMenuRow &x = a.rows[i], &y = b.rows[i];
    if (x.row != y.row || x.menu != y.menu || x.action != y.action || x.parameter != y.parameter ||
        x.title != y.title || x.picturesOnly != y.picturesOnly)
      return false;
  }
  return true;
}

void CheckTaken(const pc::LoadedMenu& menu) {
  Check(menu.title.size() <= issue::kMaxTitleLength);
  for (const pc::LoadedMenuRow& row : menu.rows) {
    Check(row.row >= 1 && row.row <= 100 && row.menu >= 1 && row.menu <= 100 && row.action <= 12);
    Check(row.title.size() <= 60 && !row.title.empty() && row.parameter.size() <= 20);
    // Esc from the row's menu leads to the main menu, then out.
    int menuNumber = row.menu;
    for (int steps = 0; menuNumber != 1; ++steps) {
      Check(steps < 100 && menuNumber != 0);
      menuNumber = menu.parents[static_cast<std::size_t>(menuNumber)];
    }
    Check(menu.parents[1] == 0);
  }
  const menu_file::ParseResult again = menu_file::ParseMenuFile(menu_file::FormatMenuFile(menu));
  Check(again.menu.has_value() && SameRows(*again.menu, menu));
  ResetProgramState();
  pc::SetLoadedMenu(menu);
  BuildMenuTable();
  for (const pc::LoadedMenuRow& row : menu.rows)
    Check(MenuTable[row.row].menuNumber == row.menu && MenuTable[row.row].title.View() == row.title);
  // The title bar shows the file's title, else the built-in one.
  Check(TitleText() == (menu.title.empty() ? issue::kMagazineTitle : std::string_view(menu.title)));
  pc::SetLoadedMenu(std::nullopt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const menu_file::ParseResult result = menu_file::ParseMenuFile(text);
  Check(result.menu.has_value() == result.problems.empty());
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const menu_file::Problem& problem : result.problems) Check(problem.line <= lines && !problem.message.empty());
  if (result.menu) CheckTaken(*result.menu);
  return 0;
}
