#include "colours/colour_editor_lists.h"

#include "code_page/cwi2_text.h"
#include "colours/character_classes.h"
#include "state/settings_record.h"

namespace {

using enum CharacterClass;

constexpr Cwi2Literal kComponentLabels[kComponentCount] = {
    Cwi2("Háttérszín"),
    Cwi2("Előtérszín"),
    Cwi2("Villogás"),
};

struct ClassListRow {
  Cwi2Literal label;
  CharacterClass codes[2];  // the character classes whose codes it selects
  int slot;                 // the colour slot it selects, or 0
};

// The editor colours by the same character classes as the default schemes;
// only the shade and block characters, coloured like the digits there, go
// with the other codes here.
const ClassListRow kClassList[kClassCount] = {
    // label                   character classes            slot
    {Cwi2("Egy karakter"), {None, None}, 0},
    {Cwi2("Kisbetűk"), {LowerCase, None}, 0},
    {Cwi2("Nagybetűk"), {Capital, None}, 0},
    {Cwi2("Irásjelek"), {Punctuation, None}, 0},
    {Cwi2("Számok"), {Digit, None}, 0},
    {Cwi2("Görög betűk"), {Greek, None}, 0},
    {Cwi2("Keretek"), {BoxDrawing, None}, 0},
    {Cwi2("Fejléc"), {None, None}, TitleBarSlot},
    {Cwi2("Háttérminta"), {None, None}, PatternSlot},
    {Cwi2("Menü"), {None, None}, 0},
    {Cwi2("Egyéb"), {Other, ShadeAndBlock}, 0},
    {Cwi2("Vissza"), {None, None}, 0},
};

bool CodeInClasses(int index, const CharacterClass (&codes)[2]) {
  if (index < 1 || index > 255) return false;
  const CharacterClass characterClass = ClassOf(static_cast<std::uint8_t>(index));
  return characterClass == codes[0] || characterClass == codes[1];
}

}  // namespace

std::string_view PanelLabel(int row) {
  for (int position = 1; position <= kComponentCount; ++position)
    if (ComponentRow(position) == row) return kComponentLabels[position - 1].View();
  for (int position = 1; position <= kClassCount; ++position)
    if (ClassRow(position) == row) return kClassList[position - 1].label.View();
  return {};
}

bool ClassHolds(int editorClass, int index, int pickedCode) {
  if (editorClass < 1 || editorClass > kClassCount) return false;
  if (editorClass == SingleCharacterClass) return index == pickedCode;
  const ClassListRow& row = kClassList[editorClass - 1];
  return CodeInClasses(index, row.codes) || (row.slot != 0 && index == row.slot);
}
