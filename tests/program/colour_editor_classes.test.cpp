#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "colours/character_classes.h"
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
  for (int picked : {0, 1, 97, 255})
    EXPECT_EQ(HeldIndices(SingleCharacterClass, picked), (std::set<int>{picked})) << "Egy karakter " << picked;
}

// The default schemes colour by the same chart, so it must hold the classes
// of both.
TEST(CharacterClassChart, EveryCodeIsInTheClassOfItsRange) {
  const std::vector<std::pair<CharacterClass, CodeRanges>> classes = {
      {CharacterClass::LowerCase, kLowerCaseCodes},
      {CharacterClass::Capital, kCapitalCodes},
      {CharacterClass::Punctuation, kPunctuationCodes},
      {CharacterClass::Digit, kDigitCodes},
      {CharacterClass::ShadeAndBlock, kShadeAndBlockCodes},
      {CharacterClass::BoxDrawing, kBoxDrawingCodes},
      {CharacterClass::Greek, kGreekCodes},
      {CharacterClass::Other, kOtherCodes},
  };
  std::vector<int> classOfCode(256, -1);
  classOfCode[0] = static_cast<int>(CharacterClass::None);
  for (const auto& [characterClass, ranges] : classes)
    for (int code : Expand(ranges)) {
      EXPECT_EQ(classOfCode[static_cast<std::size_t>(code)], -1) << "code " << code << " listed twice";
      classOfCode[static_cast<std::size_t>(code)] = static_cast<int>(characterClass);
    }
  for (int code = 0; code <= 255; ++code)
    EXPECT_EQ(static_cast<int>(ClassOf(static_cast<std::uint8_t>(code))), classOfCode[static_cast<std::size_t>(code)])
        << "code " << code;
}

}  // namespace
