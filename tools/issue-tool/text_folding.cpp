/*
 * Folds text for searching, one character to one character. Fold handles Unicode characters and
 * kFoldedCodes holds the same result for each CWI-2 code, so a prepared search text can be
 * compared directly with article codes; both rest on kFoldings and must keep the same rules.
 */
#include "text_folding.h"

#include <array>

#include "code_page/cwi2.h"

namespace text_folding {
namespace {

struct Folding {
  char32_t from;
  char32_t to;
};

// The letters of the CWI-2 code page other than A-Z that fold: accented
// letters to their base letter, capitals to small letters.
constexpr Folding kFoldings[] = {
    {U'á', U'a'}, {U'à', U'a'}, {U'â', U'a'}, {U'ä', U'a'}, {U'å', U'a'}, {U'Á', U'a'}, {U'Ä', U'a'}, {U'é', U'e'},
    {U'è', U'e'}, {U'ê', U'e'}, {U'ë', U'e'}, {U'É', U'e'}, {U'í', U'i'}, {U'ï', U'i'}, {U'î', U'i'}, {U'Í', U'i'},
    {U'ó', U'o'}, {U'ö', U'o'}, {U'ő', U'o'}, {U'Ó', U'o'}, {U'Ö', U'o'}, {U'Ő', U'o'}, {U'ú', U'u'}, {U'ü', U'u'},
    {U'ű', U'u'}, {U'Ú', U'u'}, {U'Ü', U'u'}, {U'Ű', U'u'}, {U'ç', U'c'}, {U'Ç', U'c'}, {U'ñ', U'n'}, {U'Ñ', U'n'},
    {U'Æ', U'æ'}, {U'Γ', U'γ'}, {U'Σ', U'σ'}, {U'Φ', U'φ'}, {U'Θ', U'θ'}, {U'Ω', U'ω'},
};

}  // namespace

constexpr std::array<char32_t, 256> kFoldedCodes = [] {
  std::array<char32_t, 256> folded{};
  for (std::size_t code = 0; code < 256; ++code) {
    char32_t glyph = cwi2::kGlyphs[code];
    if (glyph >= U'A' && glyph <= U'Z') glyph = glyph - U'A' + U'a';
    // No break is needed: no target in kFoldings is also a source, so a glyph changes at most
    // once.
    for (const Folding& folding : kFoldings)
      if (folding.from == glyph) glyph = folding.to;
    folded[code] = glyph;
  }
  return folded;
}();

// A character outside A-Z and the list comes back unchanged: ő gives o, but õ stays õ.
char32_t Fold(char32_t unicode) {
  if (unicode >= U'A' && unicode <= U'Z') return unicode - U'A' + U'a';
  for (const Folding& folding : kFoldings)
    if (folding.from == unicode) return folding.to;
  return unicode;
}

// NextUtf8 moves position forward itself, which is why the loop has no step of its own.
std::u32string Prepare(std::string_view utf8, bool fold) {
  std::u32string text;
  for (std::size_t position = 0; position < utf8.size();) {
    const char32_t unicode = cwi2::NextUtf8(utf8, position);
    text += fold ? Fold(unicode) : unicode;
  }
  return text;
}

}  // namespace text_folding
