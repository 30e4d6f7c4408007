#include "menu/menu_table.h"

#include <array>
#include <cstddef>

#include "menu/built_in_menu.h"
#include "platform/loaded_menu.h"

namespace {

constexpr bool InThisBuild(const BuiltInRow& row) { return READER_WITH_PICTURES || row.builds == AllBuilds; }

constexpr std::size_t CountRowsOfThisBuild() {
  std::size_t count = 0;
  for (const BuiltInRow& row : kBuiltInRows) count += InThisBuild(row) ? 1 : 0;
  return count;
}

// The rows of this build, chosen at compile time, so that the build without
// the picture viewer holds nothing of the gallery's rows.
constexpr std::array<BuiltInRow, CountRowsOfThisBuild()> kRowsOfThisBuild = [] {
  std::array<BuiltInRow, CountRowsOfThisBuild()> rows{};
  std::size_t next = 0;
  for (const BuiltInRow& row : kBuiltInRows)
    if (InThisBuild(row)) rows[next++] = row;
  return rows;
}();

void WriteRow(std::uint8_t row, std::uint8_t menu, std::uint8_t action, std::string_view parameter,
              std::string_view title) {
  MenuEntry& entry = MenuTable[row];
  entry.title.Assign(title);
  entry.action = action;
  entry.parameter.Assign(parameter);
  entry.menuNumber = menu;
}

void WriteBuiltInTable() {
  for (const BuiltInRow& row : kRowsOfThisBuild)
    WriteRow(row.row, row.menu, row.action, row.parameter, row.title.View());
  for (const BuiltInParent& parent : kBuiltInParents) ParentMenu[parent.menu] = parent.parent;
}

// A table the user loaded from a file (checked by its loader) replaces the
// built-in one.
void WriteLoadedTable(const pc::LoadedMenu& loaded) {
  for (const pc::LoadedMenuRow& row : loaded.rows)
    if (READER_WITH_PICTURES || !row.picturesOnly) WriteRow(row.row, row.menu, row.action, row.parameter, row.title);
  for (int menu = 1; menu <= kMenus; ++menu) ParentMenu[menu] = loaded.parents[static_cast<std::size_t>(menu)];
}

}  // namespace

void BuildMenuTable() {
  for (MenuEntry& entry : MenuTable) entry = MenuEntry{};
  for (std::uint8_t& parent : ParentMenu) parent = 0;
  if (const pc::LoadedMenu* loaded = pc::GetLoadedMenu())
    WriteLoadedTable(*loaded);
  else
    WriteBuiltInTable();
  for (std::uint8_t& cursor : MenuCursor) cursor = 1;
}
