// The codes of the character classes, written out as ranges on their own so
// that the tests do not read them back from the program's chart.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct CodeRange {
  int first, last;
};
using CodeRanges = std::vector<CodeRange>;

inline const CodeRanges kLowerCaseCodes = {{97, 122}, {129, 140}, {145, 145}, {147, 148}, {150, 150}, {160, 164}};
inline const CodeRanges kCapitalCodes = {{65, 90},   {128, 128}, {141, 144}, {146, 146},
                                         {149, 149}, {151, 154}, {165, 165}, {167, 167}};
inline const CodeRanges kPunctuationCodes = {{33, 47},   {58, 64},   {91, 96},  {123, 127},
                                             {155, 159}, {166, 166}, {168, 175}};
inline const CodeRanges kDigitCodes = {{48, 57}};
inline const CodeRanges kShadeAndBlockCodes = {{176, 178}, {219, 223}};
inline const CodeRanges kBoxDrawingCodes = {{179, 218}};
inline const CodeRanges kGreekCodes = {{224, 240}};
inline const CodeRanges kOtherCodes = {{1, 32}, {241, 255}};
// "Egyéb" in the colour editor: the other codes with the shade and block
// characters.
inline const CodeRanges kEditorOtherCodes = {{1, 32}, {176, 178}, {219, 223}, {241, 255}};

inline std::vector<int> Expand(const CodeRanges& ranges) {
  std::vector<int> codes;
  for (const CodeRange& range : ranges)
    for (int code = range.first; code <= range.last; ++code) codes.push_back(code);
  return codes;
}

}  // namespace testing_support
