// A menu table read from a file in place of the one built into the program,
// handed over before the program starts, the way a loader would leave it in
// memory: the rows with their CWI-2 texts, the menu that Esc leads to from
// each menu, and the issue's own title when the file names one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc {

struct LoadedMenuRow {
  std::uint8_t row = 0;  // 1 to 100
  std::uint8_t menu = 0;
  std::uint8_t action = 0;
  std::string parameter;      // CWI-2, at most 20 bytes
  std::string title;          // CWI-2, at most 60 bytes
  bool picturesOnly = false;  // a row only of the build with the picture viewer
};

struct LoadedMenu {
  std::vector<LoadedMenuRow> rows;
  std::string title;                        // the title, CWI-2; empty: the title built into the program
  std::array<std::uint8_t, 256> parents{};  // indexed by menu number; 0 = leave
};

// Hosts set it before the program starts; nothing means the built-in table.
void SetLoadedMenu(std::optional<LoadedMenu> menu);
const LoadedMenu* GetLoadedMenu();

}  // namespace pc
