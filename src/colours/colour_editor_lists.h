// The two lists of the colour editor: the component list (which part of the
// attribute an edit changes) and the class list (which colour table entries
// it changes), with their labels and screen rows.
#pragma once

#include <cstdint>
#include <string_view>

enum ColourComponent : std::uint8_t {
  BackgroundComponent = 1,  // "Háttérszín": bits 4-6
  ForegroundComponent = 2,  // "Előtérszín": bits 0-3
  BlinkComponent = 3,       // "Villogás": bit 7
};
inline constexpr int kComponentCount = 3;

enum EditorClass : std::uint8_t {
  SingleCharacterClass = 1,  // "Egy karakter"
  LowerCaseClass = 2,
  CapitalClass = 3,
  PunctuationClass = 4,
  DigitClass = 5,
  GreekClass = 6,
  BoxDrawingClass = 7,
  TitleBarClass = 8,
  PatternClass = 9,
  HighlightClass = 10,  // "Menü": sets HighlightXor, no table entry
  OtherClass = 11,
  LeaveClass = 12,  // "Vissza"
};
inline constexpr int kClassCount = 12;

// Screen rows of the list positions.
constexpr int ComponentRow(int position) { return 5 + position; }
constexpr int ClassRow(int position) { return 9 + position; }

// The label shown on a screen row of the panel; empty for rows without one.
std::string_view PanelLabel(int row);

// Whether an edit of `editorClass` changes colour table entry `index`
// (1-261); `pickedCode` is the code picked for "Egy karakter".
bool ClassHolds(int editorClass, int index, int pickedCode);
