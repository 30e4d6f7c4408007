// Folding for searches: every letter to its small letter without accents,
// so that "o" finds o, ó, ö and ő and "ORO" finds "őrök". One character
// always folds to one character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace text_folding {

char32_t Fold(char32_t unicode);
// The folded glyphs of the CWI-2 codes.
extern const std::array<char32_t, 256> kFoldedCodes;
inline char32_t FoldCode(std::uint8_t code) { return kFoldedCodes[code]; }
// A UTF-8 text, folded or not, as code points.
std::u32string Prepare(std::string_view utf8, bool fold);

}  // namespace text_folding
