/*
 * Checks which indices ClassHolds assigns to each colour editor class. The code classes are
 * compared with ranges written out separately, then tested together so that each of 1 to 255 has
 * exactly one holder. The remaining classes must hold one slot, nothing, or the picked code alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "colours/colour_editor_lists.h"
#include "program/editor_class_codes.h"

using namespace testing_support;

namespace {

struct ClassCase {
  const char* label;
  int editorClass;
  CodeRanges codes;
};

const std::vector<ClassCase> kCodeClasses = {
    {"Kisbetűk", LowerCaseClass, kLowerCaseCodes},      {"Nagybetűk", CapitalClass, kCapitalCodes},
    {"Irásjelek", PunctuationClass, kPunctuationCodes}, {"Számok", DigitClass, kDigitCodes},
    {"Görög betűk", GreekClass, kGreekCodes},           {"Keretek", BoxDrawingClass, kBoxDrawingCodes},
    {"Egyéb", OtherClass, kEditorOtherCodes},
};

std::set<int> HeldIndices(int editorClass, int pickedCode = -1) {
  std::set<int> held;
  // The scan runs past 261, the highest slot expected below, so an index that a class takes
  // wrongly beyond the codes appears as an extra element.
  for (int index = 0; index <= 300; ++index)
    if (ClassHolds(editorClass, index, pickedCode)) held.insert(index);
  return held;
}

std::set<int> AsSet(const CodeRanges& ranges) {
  const std::vector<int> codes = Expand(ranges);
  return {codes.begin(), codes.end()};
}

TEST(EditorClasses, EachCodeClassHoldsExactlyItsCodes) {
  for (const ClassCase& c : kCodeClasses) EXPECT_EQ(HeldIndices(c.editorClass), AsSet(c.codes)) << c.label;
}

TEST(EditorClasses, CodeClassesCoverOneTo255WithoutOverlap) {
  // Index 0 and the slots from 256 to 261 are included to show that no code class claims them.
  for (int index = 0; index <= 261; ++index) {
    int count = 0;
    std::string holders;
    for (const ClassCase& c : kCodeClasses) {
      if (!ClassHolds(c.editorClass, index, -1)) continue;
      ++count;
      holders += std::string(" ") + c.label;
    }
    const int expected = index >= 1 && index <= 255 ? 1 : 0;
    EXPECT_EQ(count, expected) << "index " << index << " is in:" << holders;
  }
}

TEST(EditorClasses, OtherRowsHoldTheirSlotOrNothing) {
  EXPECT_EQ(HeldIndices(TitleBarClass), (std::set<int>{260})) << "Fejléc";
  EXPECT_EQ(HeldIndices(PatternClass), (std::set<int>{261})) << "Háttérminta";
  EXPECT_EQ(HeldIndices(HighlightClass), std::set<int>{}) << "Menü";
  EXPECT_EQ(HeldIndices(LeaveClass), std::set<int>{}) << "Vissza";
  // 0 is picked too, although no code class holds it.
  for (int picked : {0, 1, 97, 255})
    EXPECT_EQ(HeldIndices(SingleCharacterClass, picked), (std::set<int>{picked})) << "Egy karakter " << picked;
}

}  // namespace
