/*
 * Draws one menu from the shared MenuTable and handles its keys until Enter or Esc. The box is
 * measured once, and the titles, the bar and the wrap-around all use that measure. The bar is
 * switched on and off by the same call, so each move toggles the old position before the new one.
 * MenuCursor keeps the position of each menu between visits.
 */
#include "menu/menu_box.h"

#include "platform/console.h"
#include "platform/screen_kind_port.h"
#include "screen/box_frame.h"
#include "screen/frame.h"
#include "screen/video_segment.h"
#include "state/key_codes.h"
#include "state/menu_data.h"
#include "state/settings_record.h"
#include "state/shared_variables.h"

namespace {

constexpr int kLastMenuRow = issue::kShownRows;  // the rows after it are never part of a menu

// Box geometry, computed once per call in 16-bit signed arithmetic.
struct MenuBox {
  std::int16_t n;       // rows of the menu
  std::int16_t w;       // longest title
  std::int16_t left;    // L
  std::int16_t right;   // 81 - L
  std::int16_t top;     // R
  std::int16_t bottom;  // R + n + 3
};

// With 6 rows and a longest title of 23, left is (80 - 29) / 2 + 1 = 26, right 55, top 9 and
// bottom 18.
MenuBox MeasureMenu(std::uint8_t menu) {
  MenuBox box{};
  for (int row = 1; row <= kLastMenuRow; ++row) {
    if (MenuTable[row].menuNumber != menu) continue;
    ++box.n;
    if (MenuTable[row].title.length > box.w) box.w = MenuTable[row].title.length;
  }
  box.left = static_cast<std::int16_t>((80 - (box.w + 6)) / 2 + 1);
  // A longest title of 76 or more would put the left edge before column 1.
  if (box.left < 1) box.left = 1;
  box.right = static_cast<std::int16_t>(81 - box.left);
  box.top = static_cast<std::int16_t>((20 - box.n) / 2 + 2);
  box.bottom = static_cast<std::int16_t>(box.top + box.n + 3);
  return box;
}

void DrawMenuTitles(std::uint8_t menu, const MenuBox& box) {
  int position = 0;
  for (int row = 1; row <= kLastMenuRow; ++row) {
    if (MenuTable[row].menuNumber != menu) continue;
    ++position;
    const auto& title = MenuTable[row].title;
    int first = box.left + 3;
    // An odd remainder rounds to the left: a title of 16 in a width of 23 moves by 3. Other values
    // of MenuAlignment leave it at the left.
    if (Settings.MenuAlignment == 1) first += (box.w - title.length) / 2;
    for (int j = 1; j <= title.length; ++j) {
      PutCharacter(box.top + 1 + position, first + j - 1, title.At(static_cast<std::size_t>(j)));
      // The colour is looked up by the character's own code, not by row or menu.
      PutAttribute(box.top + 1 + position, first + j - 1, Settings.ColourTable[title.At(static_cast<std::size_t>(j))]);
    }
  }
}

void ToggleBar(const MenuBox& box, int position) {
  ToggleSelectionBar(static_cast<std::uint8_t>(box.left + 2), static_cast<std::uint8_t>(box.top + 1 + position),
                     static_cast<std::uint8_t>(79 - box.left));
}

// The MenuTable row at the given position within the menu, or 0.
int RowAtPosition(std::uint8_t menu, int position) {
  int count = 0;
  for (int row = 1; row <= kLastMenuRow; ++row) {
    // The count rises only for rows of this menu, because && skips the increment for the others.
    if (MenuTable[row].menuNumber == menu && ++count == position) return row;
  }
  return 0;
}

}  // namespace

std::int32_t ShowMenu(std::uint8_t menu) {
  const MenuBox box = MeasureMenu(menu);
  DrawBoxFrame(box.top, box.left, box.bottom, box.right);
  ClearBoxInterior(box.top, box.left, box.bottom, box.right);
  DrawMenuTitles(menu, box);
  int p = MenuCursor[menu];
  ToggleBar(box, p);
  pc::PostScreenKind(pc::ScreenKind::Menu);
  for (;;) {
    LastKey = pc::ConsoleReadKey();
    if (LastKey == ExtendedKey) {
      LastKey = pc::ConsoleReadKey();
      if (LastKey == HomeScan || LastKey == UpScan || LastKey == EndScan || LastKey == DownScan) {
        ToggleBar(box, p);
        if (LastKey == HomeScan) p = 1;
        if (LastKey == UpScan) --p;
        if (LastKey == EndScan) p = box.n;
        if (LastKey == DownScan) ++p;
        // In a menu of 6 rows, Up from 1 gives 0 and wraps to 6; Down from 6 gives 7 and wraps to
        // 1.
        if (p < 1) p = box.n;
        if (p > box.n) p = 1;
        ToggleBar(box, p);
      }
      LastKey = KeyHandled;  // a scan code never ends the loop
    }
    if (LastKey == EnterKey || LastKey == EscKey) break;
  }
  // Saved on Esc as well as on Enter.
  MenuCursor[menu] = static_cast<std::uint8_t>(p);
  return std::int32_t{LastKey} * 2000 + RowAtPosition(menu, p);
}
